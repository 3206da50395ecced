// Quantity: which of the four loan values a calculation determines, coded 0 for none and 1 to
// 4 in the order the fields are read and the function keys F1 to F4 choose them.
#pragma once

#include <array>
#include <cstdint>

namespace Dialogue {

enum class Quantity : std::uint8_t { None, Payment, LoanAmount, AnnualRate, Years };

// The four quantities in field order: payment, loan amount, rate, years.
inline constexpr std::array<Quantity, 4> kFourQuantities = {
    Quantity::Payment, Quantity::LoanAmount, Quantity::AnnualRate, Quantity::Years};

}  // namespace Dialogue

// Hand-picked operations of the extended format with the bits the x87 unit gives for them:
// ties to even, the smallest denormal, the edge of the normal range, overflow, division by
// zero, invalid operations, the refused encodings and the choice among NaNs. The software
// operations are checked against these on every CPU, the x87 unit itself where it exists.
#pragma once

#include <cstdint>

#include "arithmetic/Float80Fields.h"
#include "arithmetic/SoftFloat80.h"

namespace SoftFloat80Cases {

using Arithmetic::Float80Fields;
namespace Soft = Arithmetic::Soft;

// Holds constexpr tables of operands, expected results and expected exceptions for arithmetic,
// comparison, rounding and scaling, built from a shared set of named encodings. A finite value is
// Significand x 2^(BiasedExponent - kBias - 63), with the integer bit stored explicitly as bit 63;
// exponent 0 scales like exponent 1. The tests loop over whole tables, so a new row is picked up
// by the software tests and by the check on the x87 unit without further code. A row must
// therefore hold for the hardware as well as for the software.
constexpr int kBias = Arithmetic::kFloat80Bias;
constexpr std::uint64_t kOnes = ~std::uint64_t{0};

// The significand 2^63 cancels the 2^-63 of the scale, so the exponent field alone gives the power
// of two: kBias is 1, kBias - 1 is 1/2.
constexpr Float80Fields kOne{false, kBias, 0x8000000000000000};
constexpr Float80Fields kMinusOne{true, kBias, 0x8000000000000000};
constexpr Float80Fields kHalf{false, kBias - 1, 0x8000000000000000};
// Bits 63 and 62 are set: 1.5 x 2^63 in the significand.
constexpr Float80Fields kOneAndHalf{false, kBias, 0xC000000000000000};
constexpr Float80Fields kTwo{false, kBias + 1, 0x8000000000000000};
constexpr Float80Fields kZero{false, 0, 0};
constexpr Float80Fields kMinusZero{true, 0, 0};
// One unit of the denormal grid, 2^-16445. Denormal results in the tables are counts of this unit,
// so {false, 0, 2} is twice it.
constexpr Float80Fields kSmallestDenormal{false, 0, 1};
// 2^63 - 1 units. One more unit carries into the integer bit, which is how DenormalsAddUpToNormal
// reaches kSmallestNormal.
constexpr Float80Fields kLargestDenormal{false, 0, 0x7FFFFFFFFFFFFFFF};
constexpr Float80Fields kSmallestNormal{false, 1, 0x8000000000000000};
// Exponent 0 with the integer bit set. It is a valid operand equal to kSmallestNormal, but results
// are expected in the normal form with exponent 1, even after adding zero.
constexpr Float80Fields kPseudoDenormal{false, 0, 0x8000000000000000};  // the value 2^-16382
// The significand is odd, so a tie just above this value rounds away from it, out of the finite
// range.
constexpr Float80Fields kLargest{false, 0x7FFE, kOnes};
constexpr Float80Fields kMinusLargest{true, 0x7FFE, kOnes};
// The integer bit must be set in an infinity; with it clear the pattern is kPseudoInfinity, which
// is refused.
constexpr Float80Fields kInfinity{false, 0x7FFF, 0x8000000000000000};
constexpr Float80Fields kMinusInfinity{true, 0x7FFF, 0x8000000000000000};
// Bit 62 marks a NaN as quiet. The number in a NaN's name is its low significand bits, which let a
// test tell which operand was passed on.
constexpr Float80Fields kQuietNaN1{false, 0x7FFF, 0xC000000000000001};
constexpr Float80Fields kMinusQuietNaN1{true, 0x7FFF, 0xC000000000000001};
constexpr Float80Fields kMinusQuietNaN2{true, 0x7FFF, 0xC000000000000002};
// Bit 62 is clear and the lower bits are not zero, so this NaN signals. Quieting sets bit 62 and
// keeps the rest: 0x8000000000000003 becomes 0xC000000000000003.
constexpr Float80Fields kSignalingNaN3{false, 0x7FFF, 0x8000000000000003};
constexpr Float80Fields kSignalingNaN4{true, 0x7FFF, 0x8000000000000004};
constexpr Float80Fields kUnnormal{false, kBias, 0x4000000000000000};  // integer bit clear
// A zero significand under a non-zero exponent does not count as zero: multiplying it by kZero is
// expected to give the indefinite NaN and an invalid operation.
constexpr Float80Fields kPseudoZero{false, kBias, 0};
constexpr Float80Fields kPseudoInfinity{false, 0x7FFF, 0};
// The fraction is not zero, as in a NaN, but the integer bit is clear, so it is refused instead of
// being passed on as a NaN.
constexpr Float80Fields kPseudoNaN{false, 0x7FFF, 0x4000000000000001};

// In the order of X87Reference::Op.
enum class Op { Add, Sub, Mul, Div };

struct BinaryCase {
  const char* Name;
  Op Operation;
  Float80Fields A;
  Float80Fields B;
  Float80Fields Expected;
};

inline constexpr BinaryCase kBinaryCases[] = {
    // 1 + 2^-64 lies halfway between 1 and 1 + 2^-63: the even significand wins.
    {"TieStaysEven", Op::Add, kOne, {false, kBias - 64, 0x8000000000000000}, kOne},
    {"TieRoundsUpToEven",
     Op::Add,
     {false, kBias, 0x8000000000000001},
     {false, kBias - 64, 0x8000000000000000},
     {false, kBias, 0x8000000000000002}},
    {"JustAboveTieRoundsUp",
     Op::Add,
     kOne,
     {false, kBias - 64, 0x8000000000000001},
     {false, kBias, 0x8000000000000001}},
    // 1 - 2^-65 lies halfway between 1 - 2^-64 (odd) and 1.
    {"TieBelowAPowerOfTwo", Op::Sub, kOne, {false, kBias - 65, 0x8000000000000000}, kOne},
    {"ExactCancellationIsPlusZero",
     Op::Sub,
     {true, kBias, 0xC000000000000000},
     {true, kBias, 0xC000000000000000},
     kZero},
    {"MinusZeroPlusMinusZero", Op::Add, kMinusZero, kMinusZero, kMinusZero},
    {"MinusZeroMinusZero", Op::Sub, kMinusZero, kZero, kMinusZero},
    {"PlusZeroPlusMinusZero", Op::Add, kZero, kMinusZero, kZero},
    // Half the smallest denormal is a tie between 0 and it; one and a half times it, between
    // it and twice it.
    {"HalfTheSmallestDenormal", Op::Mul, kSmallestDenormal, kHalf, kZero},
    {"OneAndAHalfSmallestDenormals", Op::Mul, kSmallestDenormal, kOneAndHalf, {false, 0, 2}},
    {"SmallestDenormalSquared", Op::Mul, kSmallestDenormal, {true, 0, 1}, kMinusZero},
    {"DenormalsAddUpToNormal", Op::Add, kLargestDenormal, kSmallestDenormal, kSmallestNormal},
    {"HalvingTheSmallestNormal", Op::Div, kSmallestNormal, kTwo, {false, 0, 0x4000000000000000}},
    // (1 - 2^-64) x 2^-16382 is a tie on the denormal grid between 0x7FFFFFFFFFFFFFFF (odd)
    // and 2^63 units: the result is the smallest normal.
    {"DenormalRoundsUpToNormal", Op::Mul, {false, 1, kOnes}, kHalf, kSmallestNormal},
    {"PseudoDenormalPlusZero", Op::Add, kPseudoDenormal, kZero, kSmallestNormal},
    {"PseudoDenormalEqualsItsNormal", Op::Sub, kPseudoDenormal, kSmallestNormal, kZero},
    {"PseudoDenormalTimesTwo", Op::Mul, kPseudoDenormal, kTwo, {false, 2, 0x8000000000000000}},
    // Beyond the largest finite value: infinity and an overflow.
    {"LargestTimesTwo", Op::Mul, kLargest, kTwo, kInfinity},
    {"LargestPlusHalfAUnit",
     Op::Add,
     kLargest,
     {false, 0x7FFE - 64, 0x8000000000000000},
     kInfinity},
    {"LargestPlusLessThanHalfAUnit", Op::Add, kLargest, {false, 0x7FFE - 65, kOnes}, kLargest},
    {"MinusLargestTwice", Op::Add, kMinusLargest, kMinusLargest, kMinusInfinity},
    {"LargestOverSmallestDenormal", Op::Div, kLargest, kSmallestDenormal, kInfinity},
    {"InfinityPlusLargest", Op::Add, kInfinity, kLargest, kInfinity},
    // Division by zero and the invalid operations.
    {"MinusOneOverZero", Op::Div, kMinusOne, kZero, kMinusInfinity},
    {"DenormalOverMinusZero", Op::Div, kSmallestDenormal, kMinusZero, kMinusInfinity},
    {"OneOverInfinity", Op::Div, kOne, kMinusInfinity, kMinusZero},
    {"ZeroOverZero", Op::Div, kZero, kZero, Soft::kIndefinite},
    {"InfinityOverInfinity", Op::Div, kInfinity, kMinusInfinity, Soft::kIndefinite},
    {"InfinityMinusInfinity", Op::Sub, kInfinity, kInfinity, Soft::kIndefinite},
    {"ZeroTimesInfinity", Op::Mul, kMinusZero, kInfinity, Soft::kIndefinite},
    // The encodings the x87 refuses, even beside a NaN.
    {"Unnormal", Op::Add, kUnnormal, kOne, Soft::kIndefinite},
    {"UnnormalBesideNaN", Op::Mul, kQuietNaN1, kUnnormal, Soft::kIndefinite},
    {"PseudoZero", Op::Mul, kPseudoZero, kZero, Soft::kIndefinite},
    {"PseudoInfinity", Op::Sub, kPseudoInfinity, kOne, Soft::kIndefinite},
    {"PseudoNaN", Op::Div, kOne, kPseudoNaN, Soft::kIndefinite},
    // NaNs: the larger significand, a quiet NaN before a signalling one, the positive one of
    // equal significands; quieted, and keeping its sign in Sub.
    {"LargerSignificandWins", Op::Add, kQuietNaN1, kMinusQuietNaN2, kMinusQuietNaN2},
    {"LargerSignificandWinsEitherSide", Op::Mul, kMinusQuietNaN2, kQuietNaN1, kMinusQuietNaN2},
    {"QuietBeforeSignaling", Op::Add, kSignalingNaN3, kQuietNaN1, kQuietNaN1},
    {"TwoSignalingNaNs",
     Op::Div,
     kSignalingNaN3,
     kSignalingNaN4,
     {true, 0x7FFF, 0xC000000000000004}},
    {"SignalingNaNIsQuieted", Op::Mul, kOne, kSignalingNaN3, {false, 0x7FFF, 0xC000000000000003}},
    {"EqualSignificandsPositiveWins", Op::Add, kMinusQuietNaN1, kQuietNaN1, kQuietNaN1},
    {"SubKeepsTheNaNsSign", Op::Sub, kOne, kMinusQuietNaN2, kMinusQuietNaN2},
    {"IndefinitePassesQuietly", Op::Add, Soft::kIndefinite, kOne, Soft::kIndefinite},
    {"NaNBeforeInvalidOperation", Op::Mul, kZero, kQuietNaN1, kQuietNaN1},
};

// Has no exceptions field, because Soft::Compare reports its outcome through the ordering alone;
// NaNs and refused encodings come out as Unordered.
struct CompareCase {
  const char* Name;
  Float80Fields A;
  Float80Fields B;
  Soft::Ordering Expected;
};

// Comparing the fields as plain bits would fail here: the two zeros differ in sign and the
// pseudo-denormal differs from its normal in exponent, yet both pairs are equal. For negatives the
// order of magnitudes is reversed, so -1 is greater than -(1 + 2^-63).
inline constexpr CompareCase kCompareCases[] = {
    {"ZerosOfBothSigns", kMinusZero, kZero, Soft::Ordering::Equal},
    {"PseudoDenormalAndItsNormal", kPseudoDenormal, kSmallestNormal, Soft::Ordering::Equal},
    {"DenormalAboveZero", kSmallestDenormal, kMinusZero, Soft::Ordering::Greater},
    {"NegativeDenormalBelowZero", {true, 0, 1}, kZero, Soft::Ordering::Less},
    {"MinusInfinityBelowEverything", kMinusInfinity, kMinusLargest, Soft::Ordering::Less},
    {"NegativesByMagnitude", kMinusOne, {true, kBias, 0x8000000000000001}, Soft::Ordering::Greater},
    {"NaNWithItself", kQuietNaN1, kQuietNaN1, Soft::Ordering::Unordered},
    {"SignalingNaN", kOne, kSignalingNaN3, Soft::Ordering::Unordered},
    {"UnnormalWithItself", kUnnormal, kUnnormal, Soft::Ordering::Unordered},
};

struct RoundCase {
  const char* Name;
  Float80Fields X;
  Float80Fields Expected;
};

inline constexpr RoundCase kRoundCases[] = {
    {"TwoAndAHalfToTwo", {false, kBias + 1, 0xA000000000000000}, kTwo},
    {"ThreeAndAHalfToFour",
     {true, kBias + 1, 0xE000000000000000},
     {true, kBias + 2, 0x8000000000000000}},
    {"HalfToZero", kHalf, kZero},
    {"MinusQuarterToMinusZero", {true, kBias - 2, 0x8000000000000000}, kMinusZero},
    {"OneAndAHalfToTwo", kOneAndHalf, kTwo},
    {"SmallestDenormalToZero", kSmallestDenormal, kZero},
    {"MinusTwoToThe63",
     {true, kBias + 63, 0x8000000000000000},
     {true, kBias + 63, 0x8000000000000000}},
    {"TwoToThe63",
     {false, kBias + 63, 0x8000000000000000},
     {false, kBias + 63, 0x8000000000000000}},
    // 2^63 - 1/2 is a tie between 2^63 - 1 (odd) and 2^63.
    {"TieUpToTwoToThe63", {false, kBias + 62, kOnes}, {false, kBias + 63, 0x8000000000000000}},
    {"TieDownToMinusTwoToThe63", {true, kBias + 62, kOnes}, {true, kBias + 63, 0x8000000000000000}},
    {"Infinity", kMinusInfinity, kMinusInfinity},
    {"QuietNaN", kQuietNaN1, kQuietNaN1},
};

struct ScaleCase {
  const char* Name;
  Float80Fields X;
  int N;
  Float80Fields Expected;
};

inline constexpr ScaleCase kScaleCases[] = {
    {"ToTheSmallestDenormal", kOne, -16445, kSmallestDenormal},
    {"HalfTheSmallestDenormalToZero", kOne, -16446, kZero},
    {"OneAndAHalfSmallestDenormalsToTwo", kOneAndHalf, -16445, {false, 0, 2}},
    {"FromTheSmallestDenormalToOne", kSmallestDenormal, 16445, kOne},
    {"LargestHalved", kLargest, -1, {false, 0x7FFD, kOnes}},
    {"BeyondTheTop", kOne, 16384, kInfinity},
    {"FarBeyondTheTop", kMinusOne, INT32_MAX, kMinusInfinity},
    {"FarBelowTheBottom", kOne, INT32_MIN, kZero},
    {"MinusZeroStays", kMinusZero, 5, kMinusZero},
    {"SignalingNaNQuieted", kSignalingNaN3, 1, {false, 0x7FFF, 0xC000000000000003}},
};

}  // namespace SoftFloat80Cases

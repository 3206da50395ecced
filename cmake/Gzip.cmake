# The compression Debian wants for manual pages and changelogs, as a build step.

# add_gzipped_file(TARGET FILE) makes FILE.gz beside FILE, in the build, with gzip -9 -n: best
# compression, and neither the name nor the time in the header, so the same text always gives
# the same bytes. add_gzipped_file(ManPage ${CMAKE_CURRENT_BINARY_DIR}/hearthledger.1) adds the
# target ManPage that writes hearthledger.1.gz and keeps hearthledger.1.
function(add_gzipped_file target file)
  add_custom_command(
    OUTPUT ${file}.gz
    COMMAND gzip -9 -n -k -f ${file}
    DEPENDS ${file}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()

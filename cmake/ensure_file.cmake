# cmake -DFILE=path -P ensure_file.cmake: creates FILE empty unless it exists.
if(NOT EXISTS "${FILE}")
  file(WRITE "${FILE}" "")
endif()

# cmake -DHOME_DIR=path -P reset_test_home.cmake: an empty home for one test
# program, so that nothing a test or the user's session remembered (a file
# dialog's last folder in ~/.config, recent files) reaches the next run.
if(NOT HOME_DIR)
  message(FATAL_ERROR "HOME_DIR is not set")
endif()
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}/.config" "${HOME_DIR}/.local/share" "${HOME_DIR}/.cache" "${HOME_DIR}/runtime")
# Qt refuses a runtime folder that others may enter.
file(CHMOD "${HOME_DIR}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

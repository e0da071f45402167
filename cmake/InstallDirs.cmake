# Where an installed copy keeps its parts (GNU layout under the prefix). The
# programs find the about library and the help books relative to their own
# folder, so the same package works under any prefix; in the build tree
# both stand beside the executables instead.
# The package installs under /usr, and an installed program knows its own
# folder by the prefix it was built for, so both are /usr unless asked. A
# build tree configured before this rule holds CMake's default /usr/local,
# which is moved once too.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR (NOT DEFINED VELMORA_PREFIX_CHOSEN AND CMAKE_INSTALL_PREFIX STREQUAL "/usr/local"))
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
endif()
set(VELMORA_PREFIX_CHOSEN ON CACHE INTERNAL "The install prefix has been settled")
include(GNUInstallDirs)
set(VELMORA_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/velmora)
set(VELMORA_INSTALL_HELPDIR ${CMAKE_INSTALL_DATADIR}/velmora/help)
file(RELATIVE_PATH VELMORA_BIN_TO_PRIVATE_LIBDIR ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_PRIVATE_LIBDIR})
file(RELATIVE_PATH VELMORA_BIN_TO_HELPDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_HELPDIR})

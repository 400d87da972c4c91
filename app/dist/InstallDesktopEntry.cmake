# Run by `cmake --install`: writes the menu entry with the absolute path of the program
# under the prefix installed to, so that the menu starts it before that prefix's bin is
# on PATH, and installs it like every other file (DESTDIR, the install manifest).
# Set by the install rule: QUILLO_ENTRY_TEMPLATE, QUILLO_ENTRY_FOLDER (in the build
# folder), QUILLO_APP_ID, QUILLO_BINDIR and QUILLO_APPLICATIONS_DIR (both as
# GNUInstallDirs gives them, relative to the prefix or absolute).

foreach(folder BINDIR APPLICATIONS_DIR)
  if(IS_ABSOLUTE "${QUILLO_${folder}}")
    set(${folder} "${QUILLO_${folder}}")
  else()
    set(${folder} "${CMAKE_INSTALL_PREFIX}/${QUILLO_${folder}}")
  endif()
endforeach()

# The Exec key's rules: "%" doubled; a path holding a reserved character quoted, with
# '"', '`', '$' and '\' escaped inside the quotes; then every '\' escaped once more, as
# in any string value of the file.
set(QUILLO_EXEC "${BINDIR}/quillo")
string(REPLACE "%" "%%" QUILLO_EXEC "${QUILLO_EXEC}")
if(QUILLO_EXEC MATCHES "[ \t\n\"'\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" QUILLO_EXEC "${QUILLO_EXEC}")
  set(QUILLO_EXEC "\"${QUILLO_EXEC}\"")
endif()
string(REPLACE "\\" "\\\\" QUILLO_EXEC "${QUILLO_EXEC}")

set(entry "${QUILLO_ENTRY_FOLDER}/${QUILLO_APP_ID}.desktop")
configure_file("${QUILLO_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${APPLICATIONS_DIR}" TYPE FILE FILES "${entry}")

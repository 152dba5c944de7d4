# Run by the windows_package target (cmake -P): stages the build with
# cmake --install, then makes tessaline-VERSION-setup.exe with NSIS and
# tessaline-VERSION-portable.zip from the staged program folder. Both are the
# same bytes from every build of one commit: the files carry the date of the
# source instead of the time of the build (NSIS stores each file's date for
# the installation to restore, zip its date in local time, which is read as
# UTC here), and the archive lists them in a fixed order, without the
# builder's user and group.
foreach(var BUILD_DIR PROGRAM_DIR VERSION VERSION_MAJOR VERSION_MINOR VERSION_PATCH MAKENSIS ZIP SOURCE_DIR NSIS_SCRIPT
            ICON COPYRIGHT OUTPUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakePackages.cmake needs -D${var}=...")
  endif()
endforeach()

set(name tessaline-${VERSION})
set(stage ${OUTPUT_DIR}/stage)
set(folder ${OUTPUT_DIR}/${name})
set(setup ${OUTPUT_DIR}/${name}-setup.exe)
set(archive ${OUTPUT_DIR}/${name}-portable.zip)

# Everything is made anew, so that a file the build no longer installs does
# not linger in the packages.
file(REMOVE_RECURSE ${stage} ${folder} ${setup} ${archive} ${OUTPUT_DIR}/made.txt)
include(${SOURCE_DIR}/cmake/SourceDate.cmake)
tsn_source_date_epoch(epoch ${SOURCE_DIR})
# Stripping a Windows program writes a time into its header, this one
# rather than the time of the stripping.
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage} --strip
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the build into ${stage} failed")
endif()
if(NOT EXISTS ${stage}/${PROGRAM_DIR}/tsn.dll)
  message(FATAL_ERROR "the build installed no tsn.dll into ${PROGRAM_DIR}")
endif()
file(COPY ${stage}/${PROGRAM_DIR}/ DESTINATION ${folder})
execute_process(COMMAND find ${folder} -exec touch -h -d @${epoch} {} + RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not date the files in ${folder}")
endif()

# The installer's file list is the folder's: one line to install and one to
# remove each file, so that the uninstaller removes exactly what was put in.
file(GLOB_RECURSE files RELATIVE ${folder} LIST_DIRECTORIES false ${folder}/*)
list(SORT files)
file(GLOB_RECURSE dirs RELATIVE ${folder} LIST_DIRECTORIES true ${folder}/*)
set(subfolders "")
foreach(entry ${dirs})
  if(IS_DIRECTORY ${folder}/${entry})
    list(APPEND subfolders ${entry})
  endif()
endforeach()
# Deepest first, so that each folder is empty when it is removed.
list(SORT subfolders ORDER DESCENDING)

set(nsh "; Made by MakePackages.cmake from ${folder}\n")
string(APPEND nsh "!define TSN_VERSION \"${VERSION}\"\n")
string(APPEND nsh "!define TSN_VI_VERSION \"${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_PATCH}.0\"\n")
string(APPEND nsh "!define TSN_ICON \"${ICON}\"\n")
string(APPEND nsh "!define TSN_COPYRIGHT \"${COPYRIGHT}\"\n")
if(EXISTS ${folder}/tessaline.exe)
  string(APPEND nsh "!define TSN_HAS_APP\n")
endif()
# The uninstaller's question, in English and German, from the text table
# that the package carries, as every text the person sees.
file(STRINGS ${folder}/tsn_e.dat question REGEX "^6500\t" ENCODING UTF-8)
string(REPLACE "\r" "" question "${question}")
string(REPLACE "\t" ";" question "${question}")
list(LENGTH question question_parts)
if(NOT question_parts EQUAL 3)
  message(FATAL_ERROR "the text table ${folder}/tsn_e.dat has no entry 6500 in two languages")
endif()
foreach(language_index 1 2)
  list(GET question ${language_index} text)
  string(REPLACE "$" "$$" text "${text}")
  string(REPLACE "\"" "$\\\"" text "${text}")
  string(REPLACE "\\n" "$\\r$\\n" text "${text}")
  string(APPEND nsh "!define TSN_REMOVE_SETTINGS_${language_index} \"${text}\"\n")
endforeach()
string(APPEND nsh "!macro TSN_INSTALL_FILES\n")
foreach(file ${files})
  get_filename_component(sub ${file} DIRECTORY)
  if(sub STREQUAL "")
    string(APPEND nsh "  SetOutPath \"$INSTDIR\"\n")
  else()
    string(REPLACE "/" "\\" sub_native "${sub}")
    string(APPEND nsh "  SetOutPath \"$INSTDIR\\${sub_native}\"\n")
  endif()
  string(APPEND nsh "  File \"${folder}/${file}\"\n")
endforeach()
string(APPEND nsh "  SetOutPath \"$INSTDIR\"\n!macroend\n")
string(APPEND nsh "!macro TSN_REMOVE_FILES\n")
foreach(file ${files})
  string(REPLACE "/" "\\" file_native "${file}")
  string(APPEND nsh "  Delete \"$INSTDIR\\${file_native}\"\n")
endforeach()
foreach(sub ${subfolders})
  string(REPLACE "/" "\\" sub_native "${sub}")
  string(APPEND nsh "  RMDir \"$INSTDIR\\${sub_native}\"\n")
endforeach()
string(APPEND nsh "!macroend\n")
set(files_nsh ${OUTPUT_DIR}/${name}-files.nsh)
file(WRITE ${files_nsh} "${nsh}")

execute_process(COMMAND ${MAKENSIS} -V2 -WX -NOCD -INPUTCHARSET UTF8 -DTSN_FILES=${files_nsh} -DTSN_OUTFILE=${setup} ${NSIS_SCRIPT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${setup})
  message(FATAL_ERROR "makensis could not make ${setup}")
endif()

# The archive unpacks into one folder named like the installer.
set(members "")
foreach(file ${files})
  string(APPEND members "${name}/${file}\n")
endforeach()
set(member_list ${OUTPUT_DIR}/${name}-members.txt)
file(WRITE ${member_list} "${members}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -X -D -9 ${archive} -@
  INPUT_FILE ${member_list} WORKING_DIRECTORY ${OUTPUT_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "packing ${archive} failed")
endif()

file(SIZE ${setup} setup_size)
file(SIZE ${archive} archive_size)
# Said here and kept beside the packages, for scripts that report them.
set(made "Installer: ${setup} (${setup_size} bytes)\nArchive:   ${archive} (${archive_size} bytes)\nFolder:    ${folder}\n")
file(WRITE ${OUTPUT_DIR}/made.txt "${made}")
message("${made}")

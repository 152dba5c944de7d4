# Two builds of one commit give the same programs wherever and whenever they
# run, so that anyone can rebuild a release and compare it byte for byte:
# the folders of the source and the build leave no trace in what is compiled
# (__FILE__, debug information), and the Windows linker writes no time of the
# build into a program's header or a DLL's export table. The build folder is
# named after the source folder, so that it wins when it lies inside it.
if(CMAKE_C_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# What the dynamic loader and the Debian package know a shared library by.

# variable = the SONAME of the shared library file (the name a program asks the loader for).
function(korvel_soname variable file)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE headers
        RESULT_VARIABLE status ERROR_QUIET)
    string(REGEX MATCH "SONAME +([^ \n]+)" found "${headers}")
    if(NOT status EQUAL 0 OR NOT found)
        message(FATAL_ERROR "cannot read the SONAME of ${file} with ${CMAKE_OBJDUMP}")
    endif()
    set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# variable = the Debian package that holds the library soname beside file, or nothing where
# dpkg does not know it (not a Debian system, a library built by hand).
function(korvel_package_of variable file soname)
    get_filename_component(folder ${file} DIRECTORY)
    execute_process(COMMAND dpkg-query -S ${folder}/${soname} OUTPUT_VARIABLE owner
        RESULT_VARIABLE status ERROR_QUIET)
    string(REGEX MATCH "^([^:,]+)" found "${owner}")
    if(status EQUAL 0 AND found)
        set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
    else()
        set(${variable} "" PARENT_SCOPE)
    endif()
endfunction()

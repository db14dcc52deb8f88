# What the Windows zip holds (cpack in build-windows/ makes it): korvel-<version>-windows-x64/ holding the four
# programs, every DLL they and the Qt plugins load (found by CMake in the library prefix and the
# compiler's runtime, never a system DLL), the plugins in their folders, the converter script,
# the README and the licences of the libraries.
list(GET CMAKE_PREFIX_PATH 0 windows_prefix)
set(runtime_folders ${windows_prefix}/bin)
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(folder ${found} DIRECTORY)
    list(APPEND runtime_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES runtime_folders)

# Windows' own DLLs, which every Windows has: never shipped.
set(system_dlls
    "^(advapi32|authz|bcrypt|comctl32|comdlg32|crypt32|d3d9|d3d11|d3d12|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|mpr|msvcrt|netapi32|ntdll|ole32|oleaut32|rpcrt4|setupapi|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|winspool\\.drv|ws2_32|wtsapi32)(\\.dll)?$"
    "^api-ms-" "^ext-ms-")

# The dependencies are read from the Windows files with MinGW's objdump on this build machine.
# CMake looks each DLL up by its name in lower case, as Windows would without regard to case; on
# Linux's file systems the folders are searched through links of lower-case names, and the DLLs
# get their own names back once installed.
set(dll_links ${CMAKE_BINARY_DIR}/dll-links)
install(CODE "
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
    file(REMOVE_RECURSE \"${dll_links}\")
    file(MAKE_DIRECTORY \"${dll_links}\")
    set(korvel_dll_names \"\")
    foreach(folder ${runtime_folders})
        file(GLOB dlls \"\${folder}/*.dll\")
        foreach(dll \${dlls})
            get_filename_component(name \${dll} NAME)
            string(TOLOWER \${name} lower)
            if(NOT EXISTS \"${dll_links}/\${lower}\")
                file(CREATE_LINK \${dll} \"${dll_links}/\${lower}\" COPY_ON_ERROR)
                list(APPEND korvel_dll_names \${name})
            endif()
        endforeach()
    endforeach()
")
install(TARGETS korvel zavsplit zavconv zavread RUNTIME_DEPENDENCY_SET korvel_dlls
        RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
        RUNTIME_DEPENDENCY_SET korvel_dlls LIBRARY DESTINATION platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin
        RUNTIME_DEPENDENCY_SET korvel_dlls LIBRARY DESTINATION styles)
install(RUNTIME_DEPENDENCY_SET korvel_dlls
        PRE_EXCLUDE_REGEXES ${system_dlls}
        DIRECTORIES ${dll_links}
        RUNTIME DESTINATION .)
install(CODE "
    foreach(name \${korvel_dll_names})
        string(TOLOWER \${name} lower)
        set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${lower}\")
        if(NOT name STREQUAL lower AND EXISTS \"\${installed}\")
            file(RENAME \"\${installed}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${name}\")
        endif()
    endforeach()
")
install(FILES ${KORVEL_CONVERTER_SCRIPT} DESTINATION . RENAME conv.bat)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
if(EXISTS ${windows_prefix}/share/licenses)
    install(DIRECTORY ${windows_prefix}/share/licenses/ DESTINATION licenses)
endif()

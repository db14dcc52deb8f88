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

# The dependencies are read from the Windows files with MinGW's objdump, on this build machine.
install(CODE "
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
")
install(TARGETS korvel zavsplit zavconv zavread RUNTIME_DEPENDENCY_SET korvel_dlls
        RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
        RUNTIME_DEPENDENCY_SET korvel_dlls LIBRARY DESTINATION platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin
        RUNTIME_DEPENDENCY_SET korvel_dlls LIBRARY DESTINATION styles)
install(RUNTIME_DEPENDENCY_SET korvel_dlls
        PRE_EXCLUDE_REGEXES ${system_dlls}
        DIRECTORIES ${runtime_folders}
        RUNTIME DESTINATION .)
install(FILES ${KORVEL_CONVERTER_SCRIPT} DESTINATION . RENAME conv.bat)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
if(EXISTS ${windows_prefix}/share/licenses)
    install(DIRECTORY ${windows_prefix}/share/licenses/ DESTINATION licenses)
endif()

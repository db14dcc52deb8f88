; The Windows setup program of korvel: the four programs with everything they load in
; Program Files\korvel, a Start menu entry, an entry in Add or remove programs with its
; uninstaller, "Open with" for the recordings the window opens, and optionally the command-line
; programs on the PATH. scripts/windows.sh runs makensis on it with
;   -DVERSION=x.y.z -DSTAGE=<the programs' folder> -DICON=<korvel.ico> -DOUTFILE=<setup.exe>
;   -DUNINSTALL_LIST=<an include of the Delete lines for every file staged>
; Silent: /S, /D=folder (last), /PATH to put the command-line programs on the PATH.
Unicode true
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"

!define PRODUCT "korvel"
!define PUBLISHER "korvel developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\korvel"
!define APPLICATION_KEY "Software\Classes\Applications\korvel.exe"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define SETTING_CHANGE 0x001A

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\korvel"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "korvel setup: a recording to ZAV disks for TR-DOS floppies"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The recording types the window opens, offered "Open with korvel" without becoming any type's
; default program.
!macro FOR_EACH_TYPE MACRO
    !insertmacro ${MACRO} ".wav"
    !insertmacro ${MACRO} ".flac"
    !insertmacro ${MACRO} ".mp3"
    !insertmacro ${MACRO} ".ogg"
    !insertmacro ${MACRO} ".opus"
    !insertmacro ${MACRO} ".aiff"
    !insertmacro ${MACRO} ".aif"
!macroend
!macro OFFER_TYPE TYPE
    WriteRegStr HKLM "${APPLICATION_KEY}\SupportedTypes" "${TYPE}" ""
    WriteRegStr HKLM "Software\Classes\${TYPE}\OpenWithList\korvel.exe" "" ""
!macroend
!macro WITHDRAW_TYPE TYPE
    DeleteRegKey HKLM "Software\Classes\${TYPE}\OpenWithList\korvel.exe"
    DeleteRegKey /ifempty HKLM "Software\Classes\${TYPE}\OpenWithList"
    DeleteRegKey /ifempty HKLM "Software\Classes\${TYPE}"
!macroend


Section "korvel" MainSection
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\korvel.lnk" "$INSTDIR\korvel.exe" "" "$INSTDIR\korvel.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvel.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

    WriteRegStr HKLM "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr HKLM "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\korvel.exe" "%1"'
    !insertmacro FOR_EACH_TYPE OFFER_TYPE
SectionEnd

Section /o "Put the command-line programs on the PATH" PathSection
    ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$0;$INSTDIR"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "OnThePath" 1
    SendMessage ${HWND_BROADCAST} ${SETTING_CHANGE} 0 "STR:Environment" /TIMEOUT=5000
SectionEnd

; After the sections, whose indexes it names.
Function .onInit
    SetRegView 64
    SetShellVarContext all
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/PATH" $R1
    ${IfNot} ${Errors}
        SectionSetFlags ${PathSection} ${SF_SELECTED}
    ${EndIf}
FunctionEnd

Section "Uninstall"
    SetRegView 64
    SetShellVarContext all
    ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "OnThePath"
    ${If} $1 == 1
        ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
        ${WordReplace} $0 ";$INSTDIR" "" "+" $0
        WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $0
        SendMessage ${HWND_BROADCAST} ${SETTING_CHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
    Delete "$SMPROGRAMS\korvel.lnk"
    ; What the installer put there, file by file: a folder chosen by hand may hold more.
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${APPLICATION_KEY}"
    !insertmacro FOR_EACH_TYPE WITHDRAW_TYPE
    ; The user's work folder, %LOCALAPPDATA%\korvel, with their script and results, stays.
SectionEnd

; The Windows setup program of korvel: the four programs with everything they load in
; Program Files\korvel, a Start menu entry, an entry in Add or remove programs with its
; uninstaller, "Open with" for the recordings the window opens, and optionally the command-line
; programs on the PATH. scripts/windows.sh runs makensis on it with
;   -DVERSION=x.y.z -DSTAGE=<the programs' folder> -DICON=<korvel.ico> -DOUTFILE=<setup.exe>
;   -DUNINSTALL_LIST=<an include of the Delete lines for every file staged>
; Silent: /S, /D=folder (last), /PATH to put the command-line programs on the PATH.
; An earlier install is replaced: the setup offers its folder and runs its uninstaller first, so
; that no file of the older version stays behind and only one install owns the shared entries.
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
; An upgrade lands where the earlier install is (/D= still chooses another folder).
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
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
; English, and Russian where the system's interface language is Russian (NSIS chooses).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString PATH_SECTION ${LANG_ENGLISH} "Put the command-line programs on the PATH"
LangString PATH_SECTION ${LANG_RUSSIAN} "Добавить программы командной строки в PATH"
LangString PATH_TOO_LONG ${LANG_ENGLISH} "The system PATH is longer than this setup program can change safely, so it was left as it was."
LangString PATH_TOO_LONG ${LANG_RUSSIAN} "Системная переменная PATH длиннее, чем эта программа установки может безопасно изменить, поэтому она оставлена как есть."
LangString PATH_ADD_BY_HAND ${LANG_ENGLISH} "Add $INSTDIR to it by hand to run the command-line programs from anywhere."
LangString PATH_ADD_BY_HAND ${LANG_RUSSIAN} "Добавьте в неё $INSTDIR вручную, чтобы запускать программы командной строки из любой папки."
LangString PATH_REMOVE_BY_HAND ${LANG_ENGLISH} "Remove $R8 from it by hand."
LangString PATH_REMOVE_BY_HAND ${LANG_RUSSIAN} "Удалите из неё $R8 вручную."
LangString SHORTCUT_DESCRIPTION ${LANG_ENGLISH} "Turn a recording into ZAV disks for TR-DOS floppies"
LangString SHORTCUT_DESCRIPTION ${LANG_RUSSIAN} "Превращает запись в ZAV-диски для дискет TR-DOS"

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

; The PATH is read and written whole or not at all: this NSIS holds texts of at most
; ${NSIS_MAX_STRLEN} - 1 characters, and a longer PATH reads as nothing. A PATH that cannot be
; read whole, with room for the entry and its separators, is left as it was, and the user is told.

; $R0: the PATH, $R8: an entry. Gives in $R1 the PATH without that entry wherever it is a whole
; entry (never part of another: C:\Program Files\korvel2 stays), and in $R2 whether the PATH can be
; worked on at all (1) or is too long (0).
!macro PATH_WITHOUT UN
Function ${UN}pathwithout
    StrLen $R3 $R0
    StrLen $R4 $R8
    IntOp $R3 $R3 + $R4
    IntOp $R3 $R3 + 2
    ${If} $R3 >= ${NSIS_MAX_STRLEN}
        StrCpy $R2 0
        Return
    ${EndIf}
    StrCpy $R2 1
    StrCpy $R1 ";$R0;"
    ${Do}
        StrCpy $R5 $R1
        ${WordReplace} $R5 ";$R8;" ";" "+" $R1
    ${LoopUntil} $R1 == $R5
    StrCpy $R1 $R1 "" 1
    StrCpy $R1 $R1 -1
FunctionEnd

; Reads the system PATH into $R0; $R2 is 0 when it cannot be read whole.
Function ${UN}readpath
    ClearErrors
    ReadRegStr $R0 HKLM "${ENVIRONMENT_KEY}" "Path"
    StrCpy $R2 1
    ${If} ${Errors}
    ${OrIf} $R0 == ""
        StrCpy $R2 0
    ${EndIf}
FunctionEnd

; Takes the entry $R8 out of the system PATH; tells the user when the PATH cannot be changed.
Function ${UN}removefrompath
    Call ${UN}readpath
    ${If} $R2 == 1
        Call ${UN}pathwithout
    ${EndIf}
    ${If} $R2 == 0
        DetailPrint "$(PATH_TOO_LONG)"
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(PATH_TOO_LONG)$\r$\n$(PATH_REMOVE_BY_HAND)" /SD IDOK
        Return
    ${EndIf}
    ${If} $R1 != $R0
        WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $R1
        SendMessage ${HWND_BROADCAST} ${SETTING_CHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
FunctionEnd
!macroend
!insertmacro PATH_WITHOUT ""
!insertmacro PATH_WITHOUT "un."

; An earlier install, wherever it is: its PATH entry is taken out here (an older uninstaller may
; not read a long PATH whole), then its own uninstaller removes its files, every one it put there,
; and its entries.
Function removeearlier
    ReadRegStr $R7 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R7 == ""
    ${OrIfNot} ${FileExists} "$R7\uninstall.exe"
        Return
    ${EndIf}
    ReadRegDWORD $R6 HKLM "${UNINSTALL_KEY}" "OnThePath"
    ${If} $R6 == 1
        StrCpy $R8 $R7
        Call removefrompath
        DeleteRegValue HKLM "${UNINSTALL_KEY}" "OnThePath"
    ${EndIf}
    DetailPrint "Removing the earlier install in $R7"
    ExecWait '"$R7\uninstall.exe" /S _?=$R7'
    Delete "$R7\uninstall.exe"
    RMDir "$R7"
FunctionEnd


Section "korvel" MainSection
    SectionIn RO
    Call removeearlier
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\korvel.lnk" "$INSTDIR\korvel.exe" "" "$INSTDIR\korvel.exe" 0 \
        SW_SHOWNORMAL "" "$(SHORTCUT_DESCRIPTION)"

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

; Adds exactly one entry, and records that it did, so that the uninstaller takes out exactly that
; entry; an entry the user has already is theirs and stays.
Section /o "$(PATH_SECTION)" PathSection
    StrCpy $R8 $INSTDIR
    Call readpath
    ${If} $R2 == 1
        Call pathwithout
    ${EndIf}
    ${If} $R2 == 0
        DetailPrint "$(PATH_TOO_LONG)"
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(PATH_TOO_LONG)$\r$\n$(PATH_ADD_BY_HAND)" /SD IDOK
        Return
    ${EndIf}
    ${If} $R1 != $R0
        Return
    ${EndIf}
    StrCpy $R3 $R0 "" -1
    ${If} $R3 == ";"
        WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$R0$INSTDIR"
    ${Else}
        WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$R0;$INSTDIR"
    ${EndIf}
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
    ; An upgrade keeps the earlier install's choice.
    ReadRegDWORD $R1 HKLM "${UNINSTALL_KEY}" "OnThePath"
    ${If} $R1 == 1
        SectionSetFlags ${PathSection} ${SF_SELECTED}
    ${EndIf}
FunctionEnd

Section "Uninstall"
    SetRegView 64
    SetShellVarContext all
    ; What the installer put there, file by file: a folder chosen by hand may hold more.
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The shared entries belong to the install the uninstall key names: a copy in another folder
    ; leaves them to it.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} $0 != $INSTDIR
        DetailPrint "The entries of korvel belong to the install in $0: left as they are."
        Return
    ${EndIf}
    ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "OnThePath"
    ${If} $1 == 1
        StrCpy $R8 $INSTDIR
        Call un.removefrompath
    ${EndIf}
    Delete "$SMPROGRAMS\korvel.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${APPLICATION_KEY}"
    !insertmacro FOR_EACH_TYPE WITHDRAW_TYPE
    ; The user's work folder, %LOCALAPPDATA%\korvel, with their script and results, stays.
SectionEnd

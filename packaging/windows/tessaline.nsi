; The Windows installer: tessaline-VERSION-setup.exe, made by the
; windows_package target (MakePackages.cmake), which defines TSN_FILES (the
; generated list of files) and TSN_OUTFILE.
;
; It installs for the current user only, into the user's own programs folder,
; without administrator rights: the program keeps its settings per user
; anyway, a person without those rights can install it, and nothing of it is
; left for other accounts. The uninstaller removes the files it installed,
; the Start-menu entry and its uninstall entry, and, when the person agrees
; (a silent uninstallation does), the program's settings (the chosen
; language); it leaves no registry key empty that the installation or the
; program made.
;
; Silent use: setup.exe /S [/D=FOLDER]  and  uninstall.exe /S

Unicode true
!include "${TSN_FILES}"
!include "MUI2.nsh"
!include "FileFunc.nsh"

!define TSN_NAME "Tessaline"
!define TSN_PUBLISHER "Tessaline Project"
!define TSN_UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define TSN_UNINSTALL_KEY "${TSN_UNINSTALL_PARENT}\Tessaline"
; Where the program keeps its settings: Software, the publisher's name (text
; entry 310) and the product code.
!define TSN_SETTINGS_PARENT "Software\${TSN_PUBLISHER}"
!define TSN_SETTINGS_KEY "${TSN_SETTINGS_PARENT}\TSNL"
!define TSN_UNINSTALLER "uninstall.exe"

Name "${TSN_NAME} ${TSN_VERSION}"
OutFile "${TSN_OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${TSN_NAME}"
; A second installation goes where the first one is.
InstallDirRegKey HKCU "${TSN_UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${TSN_VI_VERSION}"
VIFileVersion "${TSN_VI_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${TSN_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${TSN_VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${TSN_PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${TSN_NAME} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${TSN_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${TSN_COPYRIGHT}"

!define MUI_ICON "${TSN_ICON}"
!define MUI_UNICON "${TSN_ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The program's two languages; the system's language picks one.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
LangString TSN_REMOVE_SETTINGS ${LANG_ENGLISH} "${TSN_REMOVE_SETTINGS_1}"
LangString TSN_REMOVE_SETTINGS ${LANG_GERMAN} "${TSN_REMOVE_SETTINGS_2}"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Install"
  ; The folders above the installation folder that this installation makes
  ; go again with it (when empty): the topmost of them is kept in the
  ; uninstall entry.
  StrCpy $0 "$INSTDIR"
  StrCpy $1 ""
  made_folders:
    IfFileExists "$0\*.*" made_folders_known
    StrCpy $1 "$0"
    ${GetParent} "$0" $0
    StrCmp $0 "" made_folders_known made_folders
  made_folders_known:

  SetOutPath "$INSTDIR"
  !insertmacro TSN_INSTALL_FILES
  WriteUninstaller "$INSTDIR\${TSN_UNINSTALLER}"

!ifdef TSN_HAS_APP
  CreateShortcut "$SMPROGRAMS\${TSN_NAME}.lnk" "$INSTDIR\tessaline.exe" "" "$INSTDIR\tessaline.exe" 0
!endif

  ; The entry of "Apps" / "Programs and Features", for this user.
  WriteRegStr HKCU "${TSN_UNINSTALL_KEY}" "DisplayName" "${TSN_NAME}"
  WriteRegStr HKCU "${TSN_UNINSTALL_KEY}" "DisplayVersion" "${TSN_VERSION}"
  WriteRegStr HKCU "${TSN_UNINSTALL_KEY}" "Publisher" "${TSN_PUBLISHER}"
  WriteRegStr HKCU "${TSN_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${TSN_UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${TSN_UNINSTALLER}"'
  WriteRegStr HKCU "${TSN_UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${TSN_UNINSTALLER}" /S'
!ifdef TSN_HAS_APP
  WriteRegStr HKCU "${TSN_UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tessaline.exe"
!endif
  WriteRegStr HKCU "${TSN_UNINSTALL_KEY}" "MadeFolder" "$1"
  WriteRegDWORD HKCU "${TSN_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${TSN_UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${TSN_UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ReadRegStr $1 HKCU "${TSN_UNINSTALL_KEY}" "MadeFolder"
  !insertmacro TSN_REMOVE_FILES
  Delete "$INSTDIR\${TSN_UNINSTALLER}"
  ; Folders only when empty: a file the person keeps there is not ours to
  ; delete. Upwards to the topmost folder the installation made.
  StrCpy $0 "$INSTDIR"
  remove_folders:
    RMDir "$0"
    StrCmp $1 "" folders_removed
    StrCmp $0 $1 folders_removed
    ${un.GetParent} "$0" $0
    StrCmp $0 "" folders_removed remove_folders
  folders_removed:
!ifdef TSN_HAS_APP
  Delete "$SMPROGRAMS\${TSN_NAME}.lnk"
!endif
  DeleteRegKey HKCU "${TSN_UNINSTALL_KEY}"
  ; Windows keeps this key for every user, but in a fresh profile the
  ; installation made it: it goes again when nothing else is in it.
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${TSN_UNINSTALL_PARENT}"

  ; The settings are the person's: asked about only when there are any, and
  ; kept on No.
  ClearErrors
  EnumRegValue $0 HKCU "${TSN_SETTINGS_KEY}" 0
  IfErrors settings_done
  MessageBox MB_YESNO|MB_ICONQUESTION "$(TSN_REMOVE_SETTINGS)" /SD IDYES IDNO settings_done
  DeleteRegKey HKCU "${TSN_SETTINGS_KEY}"
  settings_done:
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${TSN_SETTINGS_KEY}"
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${TSN_SETTINGS_PARENT}"
SectionEnd

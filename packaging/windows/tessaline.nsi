; The Windows installer: tessaline-VERSION-setup.exe, made by the
; windows_package target (MakePackages.cmake), which defines TSN_FILES (the
; generated list of files) and TSN_OUTFILE.
;
; It installs for the current user only, into the user's own programs folder,
; without administrator rights: the program keeps its settings per user
; anyway, a person without those rights can install it, and nothing of it is
; left for other accounts. The uninstaller removes the files it installed,
; the Start-menu entry and its uninstall entry; the person's language setting
; stays, as settings of uninstalled programs do.
;
; Silent use: setup.exe /S [/D=FOLDER]  and  uninstall.exe /S

Unicode true
!include "${TSN_FILES}"
!include "MUI2.nsh"
!include "FileFunc.nsh"

!define TSN_NAME "Tessaline"
!define TSN_PUBLISHER "Tessaline Project"
!define TSN_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaline"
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
SectionEnd

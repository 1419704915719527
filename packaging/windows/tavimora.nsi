; The Windows installer, tavimora-setup.exe: a per-user installation that needs no
; administrator, into %LOCALAPPDATA%\Programs\Tavimora, with a Start-menu shortcut, an entry in
; the installed programs and an uninstaller.
; Built by CMake (packaging/windows/CMakeLists.txt), which defines:
;   VERSION          the program's version, "2.0"
;   VERSION_QUAD     the same as four numbers, "2.0.0.0", for the version resource
;   PUBLISHER        who publishes the program
;   PROGRAM          the path of the built tavimora.exe
;   ICON             the path of the program's icon
;   SIDE_PICTURE     the picture beside the finish page, 164 x 314
;   OUTFILE          where the installer is written

Unicode true
; The program is a 64-bit executable, so its installer is one too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavimora"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "tavimora"
; The user's own on or off for the Run value, from Task Manager or Settings.
!define STARTUP_APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"
!define SETTINGS_KEY "Software\应用程序向导生成的本地应用程序\Tavimora\Config"
; The displays' own ramps as the program captured them; its normal exit removes them, a crash
; leaves them for its next start.
!define CAPTURE_KEY "Software\应用程序向导生成的本地应用程序\Tavimora\Captured ramps"

Name "Tavimora"
BrandingText "Tavimora ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tavimora"
; An update goes where the first installation went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "Tavimora"
VIAddVersionKey /LANG=0 "FileDescription" "Tavimora Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright 2026 ${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!include MUI2.nsh
!include FileFunc.nsh
!include running_program.nsh
!include start_at_logon.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavimora.exe"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UninstallKeepsSettings)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the system's language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"
!include messages.nsh

!insertmacro DEFINE_QUIT_RUNNING_PROGRAM ""
!insertmacro DEFINE_QUIT_RUNNING_PROGRAM "un."

Section "Tavimora"
  Call QuitRunningProgram
  SetOutPath "$INSTDIR"
  File "/oname=tavimora.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tavimora.lnk" "$INSTDIR\tavimora.exe"
  Call PointRunValueAtInstalledProgram

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tavimora"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\tavimora.exe$\",0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer put down and what the program left outside its settings: the
; start-at-logon value, the user's on or off for it, and captured ramps a crash left. The
; settings themselves stay, so a later installation carries on with the user's filter level.
Section "Uninstall"
  Call un.QuitRunningProgram
  ; Only the files this installer wrote: the folder may have been chosen by the user, and
  ; whatever else is in it is not ours to delete.
  Delete "$INSTDIR\tavimora.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Tavimora.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}" "${RUN_VALUE}"
  DeleteRegKey HKCU "${CAPTURE_KEY}"
  ; A kept "start at logon: on" would now be untrue: the program does not write the start
  ; value again while the choice is stored, so a reinstalled copy would show the switch on and
  ; not start. Forgetting the choice lets the next start make it true again, as on a first
  ; start. A choice of "off" is kept: it matches the missing start value.
  ClearErrors
  ReadRegDWORD $0 HKCU "${SETTINGS_KEY}" "autorun"
  ${IfNot} ${Errors}
  ${AndIf} $0 <> 0
    DeleteRegValue HKCU "${SETTINGS_KEY}" "autorun"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

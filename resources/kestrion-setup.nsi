; The Windows setup: makensis -INPUTCHARSET UTF8 -DVERSION=X.Y.Z -DSTAGE=DIR -DUNFILES=NSH
;   -DICON=ICO -DOUTFILE=SETUP.EXE kestrion-setup.nsi, where DIR holds what the zip holds and
;   NSH takes each of its files out again by name.
; Per machine into Program Files (elevated) or, chosen on a page or with /CurrentUser, per
; user without elevation; /D= another folder; /S silent, also for the uninstaller.
Target amd64-unicode  ; a 64-bit setup for 64-bit programs (and Wine without its 32-bit part)
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrion"
!define MONITOR_LINK "Kestrion — мониторинг.lnk"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Kestrion"
; An upgrade goes where the installed version is.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

Name "Kestrion ${VERSION}"
OutFile "${OUTFILE}"
SetCompressor /SOLID lzma

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Kestrion"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "Kestrion"
VIAddVersionKey /LANG=0 "FileDescription" "Kestrion ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; Below the program's own licence: where those of the libraries it ships are.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Kestrion — GPL 3.0 или новее. Библиотеки в его составе (Qt, OpenSSL, libmosquitto и другие) и их лицензии перечислены в папке licenses, файл README.txt."
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

Var givenDir

Function .onInit
  SetRegView 64
  StrCpy $givenDir $INSTDIR  ; /D= comes before, and the install mode's default must not replace it
  !insertmacro MULTIUSER_INIT
  StrCmp $givenDir "" +2
  StrCpy $INSTDIR $givenDir
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Kestrion" main
  SectionIn RO
  ; An older version is taken out first, so none of its files stays behind.
  IfFileExists "$INSTDIR\uninstall.exe" 0 +2
  ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"  ; the shortcuts' working folder
  CreateShortCut "$SMPROGRAMS\Kestrion.lnk" "$INSTDIR\kestrion.exe" "" "$INSTDIR\kestrion.exe" 0
  CreateShortCut "$SMPROGRAMS\${MONITOR_LINK}" "$INSTDIR\kestrion-monitor.exe" "" "$INSTDIR\kestrion.exe" 0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Kestrion"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Kestrion"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrion.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Ярлык на рабочем столе" desktop
  CreateShortCut "$DESKTOP\Kestrion.lnk" "$INSTDIR\kestrion.exe" "" "$INSTDIR\kestrion.exe" 0
SectionEnd

; Only what the setup put there: the user's recordings and the monitor's remembered choices
; (under HKCU\Software\Kestrion) stay, and so does a folder that holds anything else.
Section "Uninstall"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kestrion.lnk"
  Delete "$SMPROGRAMS\${MONITOR_LINK}"
  Delete "$DESKTOP\Kestrion.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The monitor window's start at login would start nothing once the program is gone.
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Kestrion monitor"
SectionEnd

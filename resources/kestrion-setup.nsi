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
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicencesBelow)"
; The description below the list, so that the list is wide enough for the components' names.
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; Russian unless the system speaks English: NSIS takes the system's language where it has it.
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

LangString LicencesBelow ${LANG_RUSSIAN} "Kestrion — GPL 3.0 или новее. Библиотеки в его составе (Qt, OpenSSL, libmosquitto и другие) и их лицензии перечислены в папке licenses, файл README.txt."
LangString LicencesBelow ${LANG_ENGLISH} "Kestrion is GPL 3.0 or later. The libraries it ships (Qt, OpenSSL, libmosquitto and others) and their licences are listed in the licenses folder, file README.txt."
LangString ProgramsAbout ${LANG_RUSSIAN} "Kestrion, окно мониторинга и kestrion-cli, с ярлыками в меню «Пуск»."
LangString ProgramsAbout ${LANG_ENGLISH} "Kestrion, the monitor window and kestrion-cli, with shortcuts in the Start menu."
LangString DesktopSection ${LANG_RUSSIAN} "Ярлык на рабочем столе"
LangString DesktopSection ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopAbout ${LANG_RUSSIAN} "Ярлык Kestrion на рабочем столе."
LangString DesktopAbout ${LANG_ENGLISH} "A Kestrion shortcut on the desktop."
LangString RemoveSettings ${LANG_RUSSIAN} "Удалить и настройки окна мониторинга, и сохранённые им пароли и ключи?$\r$\n$\r$\nЗаписи CSV останутся в любом случае."
LangString RemoveSettings ${LANG_ENGLISH} "Also remove the monitor window's settings and the passwords and keys it saved?$\r$\n$\r$\nThe CSV recordings stay either way."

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

Section /o "$(DesktopSection)" desktop
  CreateShortCut "$DESKTOP\Kestrion.lnk" "$INSTDIR\kestrion.exe" "" "$INSTDIR\kestrion.exe" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${main} "$(ProgramsAbout)"
  !insertmacro MUI_DESCRIPTION_TEXT ${desktop} "$(DesktopAbout)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Only what the setup put there: the user's recordings stay, and so does a folder that holds
; anything else. The monitor's remembered choices (under HKCU\Software\Kestrion) and the
; secrets it saved in the Credential Manager go only when the user says so; silently, they stay.
Section "Uninstall"
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(RemoveSettings)" /SD IDNO IDNO kept
  ExecWait '"$INSTDIR\kestrion-monitor.exe" --forget-passwords'
  DeleteRegKey HKCU "Software\Kestrion"
  kept:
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

; The installer of Korvax GUI: the shell, the checker beside it with its
; thesaurus (and the thesaurus's read-me and licence) and the Russian read-me, into a folder of the user's choice, with Start-menu
; entries, an uninstaller and an entry in the list of installed programs.
; Built by packaging/CMakeLists.txt, which defines VERSION, PAYLOAD (the
; folder holding the files), ICON and OUTFILE.
Unicode true
SetCompressor /SOLID lzma

!include MUI2.nsh

!define PRODUCT "Korvax GUI"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KorvaxGUI"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка ${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "Korvax GUI project"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; Installed for every user of the machine, so the shortcuts go to the
; common Start menu.
Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${PAYLOAD}\KorvaxGUI.exe"
  File "${PAYLOAD}\kx.exe"
  File "${PAYLOAD}\README-ru.txt"
  File "${PAYLOAD}\th_ru_RU_v2.dat"
  File "${PAYLOAD}\th_ru_RU_v2-README.txt"
  File "${PAYLOAD}\LGPL-2.1.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; Shortcuts start in the install folder, where the shell then keeps the
  ; checker's two files.
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\KorvaxGUI.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Прочти меня.lnk" "$INSTDIR\README-ru.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Удалить ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Korvax GUI project"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\KorvaxGUI.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and the files the shell writes beside
; itself, then the folder only if nothing else is left in it: the folder was
; the user's choice and may hold files of their own.
Section "Uninstall"
  Delete "$INSTDIR\KorvaxGUI.exe"
  Delete "$INSTDIR\kx.exe"
  Delete "$INSTDIR\README-ru.txt"
  Delete "$INSTDIR\th_ru_RU_v2.dat"
  Delete "$INSTDIR\th_ru_RU_v2-README.txt"
  Delete "$INSTDIR\LGPL-2.1.txt"
  Delete "$INSTDIR\KorvaxGUI.ini"
  Delete "$INSTDIR\KX32_Rep.doc"
  Delete "$INSTDIR\korvax.log"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Прочти меня.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Удалить ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

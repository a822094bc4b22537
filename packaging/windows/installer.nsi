; The Windows installer of Reportería (BI), built by scripts/package-windows.sh
; with NSIS (makensis), which defines VERSION (12.2), VERSION4 (12.2.0.0),
; STAGE (the folder holding the program as installed), FILES and UNFILES
; (the generated lists of what it installs and removes) and OUTFILE.
;
; Silent use: setup.exe /S [/D=C:\carpeta]; desinstalar.exe /S.
; The uninstaller removes the files it installed, then the folder only when
; nothing else was left in it.

; A 64-bit installer: the program is one, and a 64-bit Wine runs no 32-bit
; programs without its 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCTO "Reportería (BI)"
!define CLAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\ReporteriaBI"

Name "${PRODUCTO} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCTO}"
InstallDirRegKey HKLM "${CLAVE}" "InstallLocation"
BrandingText "${PRODUCTO} ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1034 "ProductName" "${PRODUCTO}"
VIAddVersionKey /LANG=1034 "FileDescription" "Instalador de ${PRODUCTO}"
VIAddVersionKey /LANG=1034 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "CompanyName" "Equipo de ${PRODUCTO}"
VIAddVersionKey /LANG=1034 "LegalCopyright" "Equipo de ${PRODUCTO}"

!define MUI_ICON "reporteria-bi.ico"
!define MUI_UNICON "reporteria-bi.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\reporteria-bi.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCTO} necesita Windows de 64 bits." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Programa"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\desinstalar.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCTO}"
  CreateShortcut "$SMPROGRAMS\${PRODUCTO}\${PRODUCTO}.lnk" "$INSTDIR\reporteria-bi.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCTO}\Desinstalar ${PRODUCTO}.lnk" "$INSTDIR\desinstalar.exe"

  WriteRegStr HKLM "${CLAVE}" "DisplayName" "${PRODUCTO}"
  WriteRegStr HKLM "${CLAVE}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${CLAVE}" "Publisher" "Equipo de ${PRODUCTO}"
  WriteRegStr HKLM "${CLAVE}" "DisplayIcon" "$INSTDIR\reporteria-bi.exe"
  WriteRegStr HKLM "${CLAVE}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CLAVE}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${CLAVE}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${CLAVE}" "NoModify" 1
  WriteRegDWORD HKLM "${CLAVE}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCTO}\${PRODUCTO}.lnk"
  Delete "$SMPROGRAMS\${PRODUCTO}\Desinstalar ${PRODUCTO}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCTO}"
  !include "${UNFILES}"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${CLAVE}"
SectionEnd

; The Windows installer of TERVALO, made by makensis from the folder that
; make_package.sh lays out (the programs, the libraries they load, the icon).
;
;   makensis -DVERSION=1.0 -DSTAGE=folder -DFILES=files.nsh -DOUTFILE=setup.exe tervalo.nsi
;
; It installs for the current user, needs no administrator and writes only
; under the user's own folders and registry: the program folder (by default
; %LOCALAPPDATA%\Programs\TERVALO), one Start-menu entry, the folder on the
; user's PATH (so that tervalo-calc runs from a command prompt) and the
; "Apps and features" entry. The uninstaller takes back each of them, and
; only them: it deletes the files it installed by name, never the folder's
; whole tree, and removes its own folder from PATH, leaving the rest as it is.
; /S installs or uninstalls silently; /D=FOLDER (last, unquoted) picks the
; folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "StrFunc.nsh"
!include "WinMessages.nsh"

!define NAME "TERVALO"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define ENVIRONMENT_KEY "Environment"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "2026 The TERVALO developers"

!define MUI_ICON "${STAGE}\tervalo.ico"
!define MUI_UNICON "${STAGE}\tervalo.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tervalo.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the user's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Croatian"

LangString PathTooLong ${LANG_ENGLISH} "Your PATH is too long for this installer to change safely; it was left as it is. Add $INSTDIR to it yourself to run tervalo-calc from a command prompt."
LangString PathTooLong ${LANG_CROATIAN} "Vaš PATH je predug da bi ga ovaj instalacijski program sigurno promijenio; ostavljen je kakav jest. Dodajte mu $INSTDIR sami da biste pokretali tervalo-calc iz naredbenog retka."
LangString PathLeft ${LANG_ENGLISH} "Your PATH is too long for this uninstaller to change safely; it was left as it is. Take $INSTDIR out of it yourself."
LangString PathLeft ${LANG_CROATIAN} "Vaš PATH je predug da bi ga ovaj program za uklanjanje sigurno promijenio; ostavljen je kakav jest. Sami iz njega uklonite $INSTDIR."
LangString ProgramRunning ${LANG_ENGLISH} "TERVALO is still running ($R0). Close it, then choose Retry; Cancel stops the uninstallation, which leaves everything as it is."
LangString ProgramRunning ${LANG_CROATIAN} "TERVALO je još pokrenut ($R0). Zatvorite ga pa odaberite Ponovi; Odustani prekida uklanjanje, koje sve ostavlja kakvo jest."

${StrStr}
${UnStrRep}

; $R0: 1 when the user's environment has a value named Path, however long,
; else 0. ReadRegStr gives an empty string and the error flag both for a
; value that is not there and for one longer than ${NSIS_MAX_STRLEN}
; characters, which must not be taken for an empty PATH.
!macro PathValueExists UN
Function ${UN}PathValueExists
  Push $R1
  Push $R2
  StrCpy $R0 0
  StrCpy $R2 0
  ${Do}
    ClearErrors
    EnumRegValue $R1 HKCU "${ENVIRONMENT_KEY}" $R2
    ${If} ${Errors}
    ${OrIf} $R1 == ""
      ${ExitDo}
    ${EndIf}
    ${If} $R1 == "Path"
      StrCpy $R0 1
      ${ExitDo}
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${Loop}
  Pop $R2
  Pop $R1
FunctionEnd
!macroend
!insertmacro PathValueExists ""
!insertmacro PathValueExists "un."

; $R0: the first program of the program folder that is running, or empty.
; Windows opens no running program for writing (nor does wine).
!macro RunningCheck NAME
  ${If} $R0 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${NAME}"
    ClearErrors
    FileOpen $R1 "$INSTDIR\${NAME}" a
    ${If} ${Errors}
      StrCpy $R0 "${NAME}"
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend
Function un.RunningProgram
  StrCpy $R0 ""
  !insertmacro RunningCheck "tervalo.exe"
  !insertmacro RunningCheck "tervalo-calc.exe"
FunctionEnd

; The user's PATH as stored (REG_EXPAND_SZ keeps its %VARIABLES%), with our
; folder appended unless it is there already. NSIS strings hold at most
; ${NSIS_MAX_STRLEN} characters; a PATH that may not fit is not touched, so
; that none of it is lost.
Section "-Path"
  ClearErrors
  ReadRegStr $0 HKCU "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
    Call PathValueExists
    ${If} $R0 == 1
      DetailPrint "$(PathTooLong)"
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
      Return
    ${EndIf}
  ${EndIf}
  StrLen $1 $0
  StrLen $2 "$INSTDIR"
  IntOp $1 $1 + $2
  IntOp $1 $1 + 2
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  ${StrStr} $1 ";$0;" ";$INSTDIR;"
  ${If} $1 == ""
    ${If} $0 == ""
      WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$INSTDIR"
    ${Else}
      WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$0;$INSTDIR"
    ${EndIf}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "AddedToPath" 1
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
SectionEnd

Section "-Program"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\tervalo.exe" "" "$INSTDIR\tervalo.ico" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The TERVALO developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tervalo.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  ; This runs from a copy of the uninstaller in a folder of its own in Temp,
  ; which NSIS leaves for the next restart to delete, the folder first:
  ; that fails while the copy is still in it. The copy first, then the folder.
  ; Nothing is deleted while a program of the folder runs, whose files
  ; Windows would keep: the user closes it, or the uninstallation stops
  ; (silently, with exit status 2).
  ${Do}
    Call un.RunningProgram
    ${If} $R0 == ""
      ${ExitDo}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunning)" /SD IDCANCEL IDRETRY again
    Abort "$(ProgramRunning)"
    again:
  ${Loop}
  ${If} $EXEDIR != $INSTDIR
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}

  ; Only what the installer put on PATH comes off it again.
  ReadRegDWORD $3 HKCU "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $3 == 1
    ClearErrors
    ReadRegStr $0 HKCU "${ENVIRONMENT_KEY}" "Path"
    StrCpy $R0 0
    ${If} ${Errors}
      Call un.PathValueExists
    ${EndIf}
    StrLen $1 $0
    IntOp $1 $1 + 2
    ${If} $R0 == 1
    ${OrIf} $1 >= ${NSIS_MAX_STRLEN}
      DetailPrint "$(PathLeft)"
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathLeft)" /SD IDOK
    ${ElseIf} $0 == ""
      ; gone already: nothing to take out
    ${Else}
      ; ;A;B; with ;INSTDIR; replaced by ; and the outer ; taken off again
      ${UnStrRep} $0 ";$0;" ";$INSTDIR;" ";"
      StrCpy $0 $0 "" 1
      StrCpy $0 $0 -1
      ${If} $0 == ""
        DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "Path"
      ${Else}
        WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$0"
      ${EndIf}
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}

  SetShellVarContext current
  Delete "$SMPROGRAMS\${NAME}.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; made by this installer where no other program had made it
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd

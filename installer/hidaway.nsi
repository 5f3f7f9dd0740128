; The Hidaway installer, for both builds of the program:
;
;   makensis -DARCH=x86|x64 -DVERSION=1.2.4 -DPROGRAM=path\hidaway.exe [-DHELPFILE=path\Hidaway.chm]
;            -DICON=path\notgot.ico -DOUTFILE=path\setup.exe hidaway.nsi
;
; Without administrator rights it installs for the current user, into the user's programs folder;
; run elevated it installs for all users, into Program Files. The uninstaller it writes undoes
; either, and asks whether to keep the settings.

!ifndef ARCH | VERSION | PROGRAM | ICON | OUTFILE
  !error "ARCH, VERSION, PROGRAM, ICON and OUTFILE must be defined"
!endif
!if "${ARCH}" == "x64"
  Target amd64-unicode
!else if "${ARCH}" == "x86"
  Target x86-unicode
!else
  !error "ARCH must be x86 or x64"
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Hidaway"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Hidaway"
!define SETTINGS_KEY "Software\Orlanby\Hidaway"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The program's main window, and the message that asks it to quit as a confirmed Exit does
; (showing every window it hid) without asking the user.
!define MAIN_WINDOW_CLASS "HidawayMain"
!define QUIT_MESSAGE "Hidaway.QuitForSetup"
; How long Hidaway gets to show its windows and end before the user is asked to quit it.
!define QUIT_WAIT_MS 30000

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; Per user by default; all users only when the user starts the installer elevated.
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "CompanyName" "Orlanby"
VIAddVersionKey "LegalCopyright" "Orlanby"

Var AllUsers  ; 1: installed for all users (HKLM, Program Files, the common Start menu)

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Start Hidaway now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartInstalledHidaway

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; --- shared by the installer and the uninstaller ------------------------------------------------

; Asks a running Hidaway to quit and waits until its process has ended, so that no file of it is
; in use and no window it hid stays hidden. When it does not end in time the user may quit it
; and retry; a silent run gives up.
!macro QUIT_RUNNING_HIDAWAY PREFIX
Function ${PREFIX}QuitRunningHidaway
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  System::Call 'user32::RegisterWindowMessageW(w "${QUIT_MESSAGE}") i .r1'
  ${Do}
    FindWindow $0 "${MAIN_WINDOW_CLASS}"
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r2) i'
    ; SYNCHRONIZE: enough to wait for the process to end
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r2) p .r3'
    System::Call 'user32::PostMessageW(p r0, i r1, p 0, p 0) i'
    StrCpy $4 0
    ${If} $3 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p r3, i ${QUIT_WAIT_MS}) i .r4'
      System::Call 'kernel32::CloseHandle(p r3)'
    ${Else}
      ; No handle to wait on: wait for the window to go instead.
      ${DoWhile} $4 < ${QUIT_WAIT_MS}
        IsWindow $0 0 +2
        ${Break}
        Sleep 100
        IntOp $4 $4 + 100
      ${Loop}
      IsWindow $0 0 +2
      StrCpy $4 0x102
      IntCmp $4 0x102 +2
      StrCpy $4 0
    ${EndIf}
    ${If} $4 <> 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Hidaway is still running. Quit it with Exit in the menu of its icon in the notification area, then choose Retry." \
        /SD IDCANCEL IDRETRY +2
      Abort "Hidaway is still running."
    ${EndIf}
  ${Loop}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro QUIT_RUNNING_HIDAWAY ""
!insertmacro QUIT_RUNNING_HIDAWAY "un."

; Sets $0 to 1 when this process runs elevated: started with "Run as administrator", or by an
; administrator where the system has no user account control. An administrator's ordinary start
; is not elevated, and neither is any start on systems that cannot tell.
!macro IS_ELEVATED PREFIX
Function ${PREFIX}IsElevated
  Push $1
  Push $2
  Push $3
  StrCpy $0 0
  System::Call 'kernel32::GetCurrentProcess() p .r1'
  ; TOKEN_QUERY
  System::Call 'advapi32::OpenProcessToken(p r1, i 8, *p .r2) i .r3'
  ${If} $3 <> 0
    ; TokenElevation: one DWORD, non-zero when elevated
    System::Call 'advapi32::GetTokenInformation(p r2, i 20, *i .r1, i 4, *i .r3) i .r3'
    ${If} $3 <> 0
    ${AndIf} $1 <> 0
      StrCpy $0 1
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r2)'
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
FunctionEnd
!macroend
!insertmacro IS_ELEVATED ""
!insertmacro IS_ELEVATED "un."

; --- installer ----------------------------------------------------------------------------------

Function .onInit
  StrCpy $AllUsers 0
  Call IsElevated
  ${If} $0 = 1
    StrCpy $AllUsers 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ; /D= on the command line sets the folder before this runs.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $AllUsers = 1
      !if "${ARCH}" == "x64"
        StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
      !else
        StrCpy $INSTDIR "$PROGRAMFILES\${PRODUCT}"
      !endif
    ${Else}
      GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; FOLDERID_UserProgramFiles
      ${If} $INSTDIR == ""
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
      ${EndIf}
      StrCpy $INSTDIR "$INSTDIR\${PRODUCT}"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Hidaway"
  Call QuitRunningHidaway
  SetOutPath "$INSTDIR"
  File "/oname=hidaway.exe" "${PROGRAM}"
  !ifdef HELPFILE
    File "/oname=Hidaway.chm" "${HELPFILE}"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\hidaway.exe" "" "$INSTDIR\hidaway.exe" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\hidaway.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Orlanby"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function StartInstalledHidaway
  ${If} $AllUsers = 1
    ; The installer runs elevated; the shell starts the program as the signed-in user instead.
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\hidaway.exe"'
  ${Else}
    Exec '"$INSTDIR\hidaway.exe"'
  ${EndIf}
FunctionEnd

; --- uninstaller --------------------------------------------------------------------------------

Function un.onInit
  ; The registration of an installation for all users names this folder.
  StrCpy $AllUsers 0
  SetShellVarContext current
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    SetShellVarContext all
    Call un.IsElevated
    ${If} $0 <> 1
      MessageBox MB_OK|MB_ICONSTOP \
        "Hidaway was installed for all users of this computer. Run its uninstaller as an administrator to remove it." \
        /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

; Deletes the start-with-Windows value under ROOT when it starts this installation's program
; (quoted or not); a value that starts another copy, such as a portable one, stays.
!macro DELETE_RUN_VALUE_OF_THIS_COPY ROOT
  ReadRegStr $0 ${ROOT} "${RUN_KEY}" "Hidaway"
  StrCpy $1 $0 1
  ${If} $1 == '"'
    StrCpy $0 $0 "" 1
  ${EndIf}
  StrLen $2 "$INSTDIR\hidaway"
  StrCpy $1 $0 $2
  ${If} $0 != ""
  ${AndIf} $1 == "$INSTDIR\hidaway"
    ; Without the right to change the machine's key this does nothing.
    DeleteRegValue ${ROOT} "${RUN_KEY}" "Hidaway"
  ${EndIf}
!macroend

Section "Uninstall"
  Call un.QuitRunningHidaway
  Delete "$INSTDIR\hidaway.exe"
  Delete "$INSTDIR\Hidaway.chm"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  !insertmacro DELETE_RUN_VALUE_OF_THIS_COPY HKCU
  !insertmacro DELETE_RUN_VALUE_OF_THIS_COPY HKLM
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  MessageBox MB_YESNO|MB_ICONQUESTION \
    "Keep your Hidaway settings (the registered titles and the options) for a later installation?" \
    /SD IDYES IDYES keep
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Orlanby"
  keep:
SectionEnd

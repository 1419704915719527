; Asking a running Tavimora to quit before its files are replaced or removed: a running
; program holds its executable open, and only its own quit path sets the display's ramp back.
; The program answers WM_CLOSE to its main window by quitting that way.

!include LogicLib.nsh
!include WinMessages.nsh

!define PROGRAM_WINDOW_CAPTION "TavimoraForm"
; How long the program gets to set the ramp back and end, in milliseconds.
!define PROGRAM_QUIT_WAIT_MS 10000
!define SYNCHRONIZE 0x00100000
!define WAIT_OBJECT_0 0

; The installer and the uninstaller each need their own copy of a function (the uninstaller's
; names start with "un."), so both are made from this one macro.
!macro DEFINE_QUIT_RUNNING_PROGRAM PREFIX
  ; Ends with the program gone. If it does not quit in time, the user may retry or cancel;
  ; a silent run cancels, and the installer or uninstaller then stops with error level 2 and
  ; leaves everything as it was.
  Function ${PREFIX}QuitRunningProgram
    Push $0
    Push $1
    Push $2
    ask:
    FindWindow $0 "" "${PROGRAM_WINDOW_CAPTION}"
    ${If} $0 <> 0
      ; The process, not the window, holds the files: wait for it to end.
      System::Call "user32::GetWindowThreadProcessId(p r0, *i .r1) i"
      System::Call "kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r1) p .r2"
      DetailPrint "$(AskingProgramToQuit)"
      SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=${PROGRAM_QUIT_WAIT_MS}
      ${If} $2 P<> 0
        System::Call "kernel32::WaitForSingleObject(p r2, i ${PROGRAM_QUIT_WAIT_MS}) i .r1"
        System::Call "kernel32::CloseHandle(p r2)"
      ${Else}
        ; Not allowed to wait on the process: its window going is the next best sign.
        StrCpy $1 0
        ${Do}
          FindWindow $0 "" "${PROGRAM_WINDOW_CAPTION}"
          ${IfThen} $0 = 0 ${|} ${ExitDo} ${|}
          Sleep 100
          IntOp $1 $1 + 100
        ${LoopUntil} $1 >= ${PROGRAM_QUIT_WAIT_MS}
        ${IfThen} $0 = 0 ${|} StrCpy $1 ${WAIT_OBJECT_0} ${|}
      ${EndIf}
      ${If} $1 <> ${WAIT_OBJECT_0}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramStillRunning)" /SD IDCANCEL IDRETRY ask
        DetailPrint "$(ProgramStillRunning)"
        SetErrorLevel 2
        Abort
      ${EndIf}
    ${EndIf}
    Pop $2
    Pop $1
    Pop $0
  FunctionEnd
!macroend

; Starting at logon after an installation: the Run value must name the program this installer
; put down, since the one it named before may be a copy elsewhere that is about to be deleted.
; The program itself does not write the value again while the user's choice is stored.

!include LogicLib.nsh

!define HKEY_CURRENT_USER_HANDLE 0x80000001
!define RRF_RT_REG_BINARY 0x00000008
!define ERROR_SUCCESS 0
; More than the twelve bytes Windows writes; a longer value is none of Windows' doing.
!define STARTUP_APPROVED_BYTES 64

; Pushes 1 when the user turned the program off in the system's start-up list (the first byte
; of its StartupApproved value odd), 0 otherwise: no value, a value of another type or length,
; or on. The program reads the value the same way.
Function TurnedOffInStartupList
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $3 0
  System::Alloc ${STARTUP_APPROVED_BYTES}
  Pop $1
  System::Call "advapi32::RegGetValueW(p ${HKEY_CURRENT_USER_HANDLE}, w '${STARTUP_APPROVED_KEY}', \
    w '${RUN_VALUE}', i ${RRF_RT_REG_BINARY}, p 0, p r1, *i ${STARTUP_APPROVED_BYTES} r2) i .r0"
  ${If} $0 = ${ERROR_SUCCESS}
  ${AndIf} $2 > 0
    System::Call "*$1(&i1 .r0)"
    IntOp $3 $0 & 1
  ${EndIf}
  System::Free $1
  Pop $2
  Pop $1
  Pop $0
  Exch $3
FunctionEnd

; Writes the Run value for the installed program when the user's choice is on, as the program
; decides it at its start: its stored "autorun" not 0, and not turned off in the system's
; start-up list. The text is the one the program writes: its path in quotes. Without a stored
; choice the program's next start writes the value itself; with "off" there is none to move.
Function PointRunValueAtInstalledProgram
  Push $0
  ClearErrors
  ReadRegDWORD $0 HKCU "${SETTINGS_KEY}" "autorun"
  ${IfNot} ${Errors}
  ${AndIf} $0 <> 0
    Call TurnedOffInStartupList
    Pop $0
    ${If} $0 = 0
      WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" "$\"$INSTDIR\tavimora.exe$\""
    ${EndIf}
  ${EndIf}
  Pop $0
FunctionEnd

unit MEANINGEXTERNALDIRECTIVES;

interface

type
  CINT = LongInt;

function mach_host_self: CINT; CDECL EXTERNAL 'c';
function mach_task_self: CINT; CDECL; EXTERNAL 'c';
procedure sys_trace(LEVEL: CINT); CDECL; VARARGS EXTERNAL 'c';
function SYS_NAME(ID: CINT): PCHAR; CDECL EXTERNAL 'c' NAME 'sys_name_impl';
function objc_msgSendSuper2(OP: CINT): CINT; CDECL; VARARGS; WEAKEXTERNAL 'objc';
procedure INIT_HOOK; CDECL; WEAKEXTERNAL NAME 'InitHook';
function HOST_COUNT: CINT; CDECL;

implementation

function HOST_COUNT: CINT; CDECL;
begin
  RESULT := MACH_HOST_SELF + MACH_TASK_SELF;
end;

end.

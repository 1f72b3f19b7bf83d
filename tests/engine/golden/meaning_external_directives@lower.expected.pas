unit meaningexternaldirectives;

interface

type
  cint = LongInt;

function mach_host_self: cint; cdecl external 'c';
function mach_task_self: cint; cdecl; external 'c';
procedure sys_trace(level: cint); cdecl; varargs external 'c';
function sys_name(id: cint): pchar; cdecl external 'c' name 'sys_name_impl';
function objc_msgSendSuper2(op: cint): cint; cdecl; varargs; weakexternal 'objc';
procedure init_hook; cdecl; weakexternal name 'InitHook';
function host_count: cint; cdecl;

implementation

function host_count: cint; cdecl;
begin
  result := mach_host_self + mach_task_self;
end;

end.

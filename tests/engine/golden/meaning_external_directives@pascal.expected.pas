unit Meaningexternaldirectives;

interface

type
  Cint = LongInt;

function mach_host_self: Cint; Cdecl External 'c';
function mach_task_self: Cint; Cdecl; External 'c';
procedure sys_trace(Level: Cint); Cdecl; Varargs External 'c';
function Sys_name(Id: Cint): Pchar; Cdecl External 'c' Name 'sys_name_impl';
function objc_msgSendSuper2(Op: Cint): Cint; Cdecl; Varargs; Weakexternal 'objc';
procedure Init_hook; Cdecl; Weakexternal Name 'InitHook';
function Host_count: Cint; Cdecl;

implementation

function Host_count: Cint; Cdecl;
begin
  Result := Mach_host_self + Mach_task_self;
end;

end.

unit MeaningLinkedNamesInBranches;

{$mode objfpc}

interface

type
  cint = LongInt;

var
  sockvar: cint; cvar; {$ifdef darwin} external name '_sockvar'; {$else} external; {$endif}
  renamed_Var: cint; cvar; {$ifdef darwin} external name '_renamed'; {$else} external name 'renamed'; {$endif}
  environ: PPChar; cvar; external;
  rec_state: record a: cint; end cvar;
  plain_Var: cint;

Function swap (X : Integer) : Integer;[internconst:fpc_in_const_swap_word]; external;
function getpid_x: cint; cdecl; {$ifdef darwin} external name '_getpid'; {$else} external; {$endif}
function renamed_Call: cint; cdecl; external name 'renamed_call_c';
function set_Jump(var S: Pointer): LongInt; [external name 'FPC_SETJMP'];

implementation

procedure Reset;
begin
  Environ := nil;
  ENVIRON := nil;
  SockVar := swap(getpid_x);
  Rec_State.a := plain_Var + RENAMED_VAR + Renamed_call;
end;

end.

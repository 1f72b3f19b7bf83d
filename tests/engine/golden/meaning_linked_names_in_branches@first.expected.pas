unit MeaningLinkedNamesInBranches;

{$MODE objfpc}

interface

type
  cint = LongInt;

var
  sockvar: cint; cvar; {$IFDEF darwin} external name '_sockvar'; {$ELSE} external; {$ENDIF}
  renamed_Var: cint; cvar; {$IFDEF darwin} external name '_renamed'; {$ELSE} external name 'renamed'; {$ENDIF}
  environ: PPChar; cvar; external;
  rec_state: record a: cint; end cvar;
  plain_Var: cint;

function swap(X: Integer): Integer; [internconst: fpc_in_const_swap_word]; external;
function getpid_x: cint; cdecl; {$IFDEF darwin} external name '_getpid'; {$ELSE} external; {$ENDIF}
function renamed_Call: cint; cdecl; external name 'renamed_call_c';
function set_Jump(var S: Pointer): LongInt; [external name 'FPC_SETJMP'];

implementation

procedure Reset;
begin
  environ := nil;
  environ := nil;
  sockvar := swap(getpid_x);
  rec_state.a := plain_Var + renamed_Var + renamed_Call;
end;

end.

unit MeaningLinkedNamesInBranches;

{$MODE objfpc}

interface

type
  cint = LongInt;

var
  sockvar: cint; cvar; {$IFDEF darwin} external name '_sockvar'; {$ELSE} external; {$ENDIF}
  renamed_Var: cint; cvar; {$IFDEF darwin} external name '_renamed'; {$ELSE} external name 'renamed'; {$ENDIF}
  myvar: cint; cvar; {$IFDEF darwin} external name '_myvar'; {$ENDIF}
  pub_Var: cint; {$IFDEF win32} public name '_pub_var'; {$ELSE} public; {$ENDIF}
  exp_Var: cint; cvar;
  {$IFDEF darwin}
  export name '_exp_var';
  {$ENDIF}
  picked_Var: cint; cvar; {$IF defined(a)} public name 'a_picked'; {$ELSEIF defined(b)} public name 'b_picked'; {$ENDIF}
  both_Var: cint; cvar; {$IFDEF a} public name 'a_both'; {$ELSE} {$IFDEF b} public name 'b_both'; {$ELSE} public name 'both'; {$ENDIF} {$ENDIF}
  {$IFDEF unix} optional_Var: cint; {$IFDEF linux} cvar; public name 'opt'; {$ENDIF} {$ENDIF}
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
  Environ := nil;
  ENVIRON := nil;
  SockVar := swap(getpid_x);
  Rec_State.a := plain_Var + RENAMED_VAR + Renamed_call + MyVar + Pub_Var + Exp_Var + Picked_Var + Both_Var;
end;

end.

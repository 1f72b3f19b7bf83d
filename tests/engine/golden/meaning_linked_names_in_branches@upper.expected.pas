unit MEANINGLINKEDNAMESINBRANCHES;

{$MODE objfpc}

interface

type
  CINT = LongInt;

var
  sockvar: CINT; CVAR; {$IFDEF darwin} EXTERNAL NAME '_sockvar'; {$ELSE} EXTERNAL; {$ENDIF}
  RENAMED_VAR: CINT; CVAR; {$IFDEF darwin} EXTERNAL NAME '_renamed'; {$ELSE} EXTERNAL NAME 'renamed'; {$ENDIF}
  myvar: CINT; CVAR; {$IFDEF darwin} EXTERNAL NAME '_myvar'; {$ENDIF}
  pub_Var: CINT; {$IFDEF win32} PUBLIC NAME '_pub_var'; {$ELSE} PUBLIC; {$ENDIF}
  exp_Var: CINT; CVAR;
  {$IFDEF darwin}
  EXPORT NAME '_exp_var';
  {$ENDIF}
  picked_Var: CINT; CVAR; {$IF defined(a)} PUBLIC NAME 'a_picked'; {$ELSEIF defined(b)} PUBLIC NAME 'b_picked'; {$ENDIF}
  BOTH_VAR: CINT; CVAR; {$IFDEF a} PUBLIC NAME 'a_both'; {$ELSE} {$IFDEF b} PUBLIC NAME 'b_both'; {$ELSE} PUBLIC NAME 'both'; {$ENDIF} {$ENDIF}
  {$IFDEF unix} OPTIONAL_VAR: CINT; {$IFDEF linux} CVAR; PUBLIC NAME 'opt'; {$ENDIF} {$ENDIF}
  environ: PPCHAR; CVAR; EXTERNAL;
  rec_state: record A: CINT; end CVAR;
  PLAIN_VAR: CINT;

function swap(X: Integer): Integer; [INTERNCONST: FPC_IN_CONST_SWAP_WORD]; EXTERNAL;
function getpid_x: CINT; CDECL; {$IFDEF darwin} EXTERNAL NAME '_getpid'; {$ELSE} EXTERNAL; {$ENDIF}
function RENAMED_CALL: CINT; CDECL; EXTERNAL NAME 'renamed_call_c';
function SET_JUMP(var S: POINTER): LongInt; [EXTERNAL NAME 'FPC_SETJMP'];

implementation

procedure RESET;
begin
  ENVIRON := nil;
  ENVIRON := nil;
  SOCKVAR := SWAP(GETPID_X);
  REC_STATE.A := PLAIN_VAR + RENAMED_VAR + RENAMED_CALL + MYVAR + PUB_VAR + EXP_VAR + PICKED_VAR + BOTH_VAR;
end;

end.

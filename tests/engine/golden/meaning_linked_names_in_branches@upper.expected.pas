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
  mvar: CINT; CVAR; {$IFDEF a} PUBLIC; {$ELSE} PUBLIC NAME 'mvar_b'; {$ENDIF}
  initialstklen: SIZEUINT{$IFNDEF FPC_HAS_INDIRECT_ENTRY_INFORMATION}; EXTERNAL NAME '__stklen'; {$ELSE} = 0; {$ENDIF}
  stk_Var: CINT{$IFDEF a}; EXTERNAL NAME 'stk_a'; {$ELSE}; EXTERNAL; {$ENDIF}
  environ: PPCHAR; CVAR; EXTERNAL;
  rec_state: record A: CINT; end CVAR;
  PLAIN_VAR: CINT;

function swap(X: Integer): Integer; [INTERNCONST: FPC_IN_CONST_SWAP_WORD]; EXTERNAL;
function getpid_x: CINT; CDECL; {$IFDEF darwin} EXTERNAL NAME '_getpid'; {$ELSE} EXTERNAL; {$ENDIF}
function gdImageCreate(SX, SY: CINT): POINTER; CDECL; EXTERNAL 'gd' {$IFDEF WIN32}NAME '_gdImageCreate@8'{$ENDIF};
function SDL_Init(FLAGS: UInt32): Integer; CDECL; EXTERNAL {$IFDEF __GPC__}NAME 'SDL_Init'{$ELSE} 'SDL'{$ENDIF};
function SDL_Quit_x: Integer; CDECL; EXTERNAL {$IFDEF __GPC__} 'SDL' {$ELSE}NAME 'SDL_Quit'{$ENDIF};
procedure gdFree_x(M: POINTER); CDECL; WEAKEXTERNAL 'gd' {$IFDEF WIN32}NAME '_gdFree@4'{$ENDIF};
function BOTH_NAMED: CINT; CDECL; EXTERNAL 'gd' {$IFDEF WIN32}NAME '_both@0'{$ELSE}NAME 'both_c'{$ENDIF};
function GETDOMAIN_X(NAME: PCHAR): CINT; {$IFNDEF LIBC} EXTERNAL NAME 'FPC_GETDOMAIN'; {$ELSE} CDECL; EXTERNAL 'c' NAME 'getdomain'; {$ENDIF}
function RENAMED_CALL: CINT; CDECL; EXTERNAL NAME 'renamed_call_c';
function SET_JUMP(var S: POINTER): LongInt; [EXTERNAL NAME 'FPC_SETJMP'];

implementation

procedure RESET;
begin
  ENVIRON := nil;
  ENVIRON := nil;
  SOCKVAR := SWAP(GETPID_X);
  GDIMAGECREATE(1, 2);
  SDL_INIT(0);
  SDL_QUIT_X;
  GDFREE_X(nil);
  BOTH_NAMED;
  GETDOMAIN_X(nil, 0);
  MVAR := INITIALSTKLEN + STK_VAR;
  REC_STATE.A := PLAIN_VAR + RENAMED_VAR + RENAMED_CALL + MYVAR + PUB_VAR + EXP_VAR + PICKED_VAR + BOTH_VAR;
end;

end.

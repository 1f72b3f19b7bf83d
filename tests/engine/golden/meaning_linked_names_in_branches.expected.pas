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
  mvar: cint; cvar; {$IFDEF a} public; {$ELSE} public name 'mvar_b'; {$ENDIF}
  initialstklen: SizeUint{$IFNDEF FPC_HAS_INDIRECT_ENTRY_INFORMATION}; external name '__stklen'; {$ELSE} = 0; {$ENDIF}
  stk_Var: cint{$IFDEF a}; external name 'stk_a'; {$ELSE}; external; {$ENDIF}
  environ: PPChar; cvar; external;
  rec_state: record a: cint; end cvar;
  plain_Var: cint;

function swap(X: Integer): Integer; [internconst: fpc_in_const_swap_word]; external;
function getpid_x: cint; cdecl; {$IFDEF darwin} external name '_getpid'; {$ELSE} external; {$ENDIF}
function gdImageCreate(sx, sy: cint): Pointer; cdecl; external 'gd' {$IFDEF WIN32}name '_gdImageCreate@8'{$ENDIF};
function SDL_Init(flags: UInt32): Integer; cdecl; external {$IFDEF __GPC__}name 'SDL_Init'{$ELSE} 'SDL'{$ENDIF};
function SDL_Quit_x: Integer; cdecl; external {$IFDEF __GPC__} 'SDL' {$ELSE}name 'SDL_Quit'{$ENDIF};
procedure gdFree_x(m: Pointer); cdecl; weakexternal 'gd' {$IFDEF WIN32}name '_gdFree@4'{$ENDIF};
function Both_Named: cint; cdecl; external 'gd' {$IFDEF WIN32}name '_both@0'{$ELSE}name 'both_c'{$ENDIF};
function getDomain_X(Name: PChar): cint; {$IFNDEF LIBC} external name 'FPC_GETDOMAIN'; {$ELSE} cdecl; external 'c' name 'getdomain'; {$ENDIF}
function renamed_Call: cint; cdecl; external name 'renamed_call_c';
function set_Jump(var S: Pointer): LongInt; [external name 'FPC_SETJMP'];

implementation

procedure Reset;
begin
  Environ := nil;
  ENVIRON := nil;
  SockVar := swap(getpid_x);
  GDIMAGECREATE(1, 2);
  sdl_init(0);
  Sdl_Quit_X;
  GdFree_X(nil);
  both_named;
  GetDomain_x(nil, 0);
  MVAR := Initialstklen + STK_VAR;
  Rec_State.a := plain_Var + RENAMED_VAR + Renamed_call + MyVar + Pub_Var + Exp_Var + Picked_Var + Both_Var;
end;

end.

unit MeaningLinkedNamesInBranches;

{$mode objfpc}

interface

type
  cint = LongInt;

var
  sockvar: cint; cvar; {$ifdef darwin} external name '_sockvar'; {$else} external; {$endif}
  renamed_Var: cint; cvar; {$ifdef darwin} external name '_renamed'; {$else} external name 'renamed'; {$endif}
  myvar: cint; cvar; {$ifdef darwin} external name '_myvar'; {$endif}
  pub_Var: cint; {$ifdef win32} public name '_pub_var'; {$else} public; {$endif}
  exp_Var: cint; cvar;
  {$ifdef darwin}
    export name '_exp_var';
  {$endif}
  picked_Var: cint; cvar; {$if defined(a)} public name 'a_picked'; {$elseif defined(b)} public name 'b_picked'; {$endif}
  both_Var: cint; cvar; {$ifdef a} public name 'a_both'; {$else} {$ifdef b} public name 'b_both'; {$else} public name 'both'; {$endif} {$endif}
  {$ifdef unix} optional_Var: cint; {$ifdef linux} cvar; public name 'opt'; {$endif} {$endif}
  mvar: cint; cvar; {$ifdef a} public; {$else} public name 'mvar_b'; {$endif}
  initialstklen : SizeUint{$ifndef FPC_HAS_INDIRECT_ENTRY_INFORMATION}; external name '__stklen';{$else} = 0;{$endif}
  stk_Var: cint{$ifdef a}; external name 'stk_a';{$else}; external;{$endif}
  environ: PPChar; cvar; external;
  rec_state: record a: cint; end cvar;
  plain_Var: cint;

Function swap (X : Integer) : Integer;[internconst:fpc_in_const_swap_word]; external;
function getpid_x: cint; cdecl; {$ifdef darwin} external name '_getpid'; {$else} external; {$endif}
function gdImageCreate(sx, sy: cint): Pointer; cdecl; external 'gd' {$IFDEF WIN32}name '_gdImageCreate@8'{$ENDIF};
function SDL_Init(flags: UInt32): Integer; cdecl; external {$IFDEF __GPC__}name 'SDL_Init'{$ELSE} 'SDL'{$ENDIF};
function SDL_Quit_x: Integer; cdecl; external {$IFDEF __GPC__} 'SDL' {$ELSE}name 'SDL_Quit'{$ENDIF};
procedure gdFree_x(m: Pointer); cdecl; weakexternal 'gd' {$IFDEF WIN32}name '_gdFree@4'{$ENDIF};
function Both_Named: cint; cdecl; external 'gd' {$IFDEF WIN32}name '_both@0'{$ELSE}name 'both_c'{$ENDIF};
function getDomain_X(Name: PChar): cint; {$ifndef LIBC} external name 'FPC_GETDOMAIN'; {$else} cdecl; external 'c' name 'getdomain'; {$endif}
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

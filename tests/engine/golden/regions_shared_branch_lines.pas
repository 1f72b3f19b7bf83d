unit RegionsSharedBranchLines;

interface

const
  Lib =
    {$ifdef WINDOWS} 'lib-win32.dll'
    {$else}
      {$ifdef DARWIN}
        'lib-darwin'
      {$else}
        'lib.so'
      {$endif}
    {$endif};

implementation

procedure A;
begin
  {$IFDEF X} if A then begin {$ELSE}
  if B then
  begin
  {$ENDIF}
    Foo;
  end;
  Bar(
    {$IFDEF Y}
    1
    {$ELSE}
    2
    {$ENDIF});
  {$IF SizeOf(Pointer) = 4}
  if C then
    Baz;
  {$ELSE} {$IF SizeOf(Pointer) = 8}
  if D or
    E then
    Baz;
  {$ELSE}
  Halt;
  {$ENDIF} {$ENDIF}
  Done;
end;

end.

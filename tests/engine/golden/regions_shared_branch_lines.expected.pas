unit RegionsSharedBranchLines;

interface

const
  Lib =
    {$IFDEF WINDOWS} 'lib-win32.dll'
    {$ELSE}
      {$IFDEF DARWIN}
    'lib-darwin'
      {$ELSE}
    'lib.so'
      {$ENDIF}
    {$ENDIF};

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

program P;

procedure X;
begin
  a;end;

procedure Y;
begin
  {$IFDEF A}
  b;
  {$ELSE}
  c;
  {$ENDIF}
  d;end;

begin
  X;Y;end.

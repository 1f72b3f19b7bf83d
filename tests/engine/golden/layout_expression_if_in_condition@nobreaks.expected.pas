unit ExpressionIfInCondition;

interface

implementation

procedure Run;
begin
  if P then
    if X = if A then 1 else 2 then Foo
    else Bar
  else Baz;
  if P then
    if X = if A then 1 else 2 then Foo
    else Bar
  else Baz;
  X := if A and
    B then
      C else D;
  W := 1;
end;

end.

unit StatementElseAfterExpression;

interface

implementation

procedure Run;
begin
  if C then
    Z := if A then
      1
      else
        3
  else
    W := 4;
  if C then
    X := if A then
      1 else 2
  else
    Y := 3;
  if C then
    X := if A and
      B then
        1
      else
        2
  else
    Y := 3;
  if C then
    X := if A then
      1
      else if B then
        2
      else
        3
  else
    Y := 4;
  X := if A and
    B then
      1
    else 2;
  if C then Foo else Bar;
  if C then Z := if A then 1 else 2 else W := 3;
  if X = if A then 1 else 2 then Foo else Bar;
  Z := if A then if B then 1 else 2 else 3;
  W := 1;
end;

end.

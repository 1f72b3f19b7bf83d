unit ElseAfterLoopBody;

interface

implementation

procedure Run(Sequential: Boolean);
var
  I: Integer;
begin
  if Sequential then
    for I := 0 to High(Values) do
      begin
        Check(I);
      end
  else
    begin
      Check(Index);
    end;
  if Ready then
    while Pending do
      begin
        Step;
      end
  else
    Wait;
  if Assigned(Node) then
    with Node do
      begin
        Visit;
      end
  else
    Skip;
  if First then
    // the then branch
    begin
      Check(0);
    end else
      Check(1);
end;

end.

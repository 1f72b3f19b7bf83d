unit ElseIfJoined;

interface

implementation

procedure CaseElseIf;
begin
  case K of
    1:
      A := 1;
    else
      if B then
        C := 2
      else
        D := 3; end
end;

procedure CaseElseAlone;
begin
  case K of
    1:
      A := 1;
    else
      if B then
        C := 2
      else
        D := 3; end
end;

procedure CaseElseAtLineEnd;
begin
  case K of
    1: A := 1;
    else
      if B then
        C := 2; end
end;

procedure ThenElseIf;
begin
  if A then
  else
    if B then
      C := 2
end;

procedure ThenElseAlone;
begin
  if A then
    X := 1
  else
    if B then
      C := 2
end;

end.

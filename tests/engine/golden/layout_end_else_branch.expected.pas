unit EndElseBranch;

interface

implementation

procedure Run;
begin
  if A then
    begin
      X := 1;
    end else
      X := 2;
  if A then
    begin
      X := 1;
    end else if B then
      X := 2
    else
      X := 3;
  if A then
    begin
      X := 1;
    end else if B then
    begin
      X := 2;
    end else
    begin
      X := 3;
    end;
  if A then
    begin
      X := 1;
    end else
    if B then
      X := 2;
  if A then
    begin
      X := 1;
    end else if (B = 1) and
      (C = 2) then
    begin
      X := 2;
    end;
  if A then
    begin
      X := 1;
    end
  else
    X := 2;
end;

end.

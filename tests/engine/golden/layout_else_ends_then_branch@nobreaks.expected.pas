unit ElseEndsThenBranch;

interface

implementation

function Pick(Bar: Integer): TObject;
begin
  if A then
    X := 1
  else
    X := 2;
  if Bar = 1 then
    Result := FH else
  if Bar = 2 then
    Result := FV
  else { none of them }
    Result := nil;
  if A then
    if B then
      X := 1
    else
      X := 2;
  if A and
    B then
    X := 1
  else
    begin
      X := 2;
    end;
  if A then
    X := 1
  else if B then
    X := 2
  else
    X := 3;
  case N of
    1: if A then
        X := 1
      else
        X := 2;
  end;
  if b0 then
    x := 0 else
  if b1 then
    x := 1 else // one
  if b2 then
    x := 2;
  W := 1;
end;

end.

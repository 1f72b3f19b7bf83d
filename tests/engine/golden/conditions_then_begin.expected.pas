unit Conditions;

interface

procedure Run(A, B: Boolean);

implementation

procedure Run(A, B: Boolean);
var
  I: Integer;
begin
  if A and
    B then begin
    X;
    Y;
  end;
  while A and
    B do begin
    X;
    Y;
  end;
  for I := 1 to
    10 do begin
    X;
    Y;
  end;
  if A and
    B then begin
    X;
  end
  else begin
    Y;
  end;
  if A and
    B then X
  else Y;
  if C then
    X
  else if A and
    B then
    Y
  else if A and
    B then begin
    Z;
  end;
  if C then begin
    X;
  end else if A and
    B then begin
    Y;
  end;
end;

end.

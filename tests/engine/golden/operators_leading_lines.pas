unit OperatorsLeadingLines;

interface

function Mix(Z1, Z2: Integer): Integer;

implementation

function Mix(Z1, Z2: Integer): Integer;
begin
  Result := Multiply(Z1, 9633)
    + Multiply(Z2, 2446)
    - Multiply(Z1, 1000);
  Result := Result *
    -Z2;
  if (Z1 > 0)
    and (Z2 > 0) then
    Result := -Result;
end;

end.

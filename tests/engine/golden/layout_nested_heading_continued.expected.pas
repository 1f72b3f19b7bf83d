unit NestedHeadingContinued;

interface

implementation

function Outer(A: Integer)
  : Integer;

  function Inner(A: Integer)
    : Integer;
  begin
    Result := A;
  end;

begin
  Result := Inner(A);
end;

end.

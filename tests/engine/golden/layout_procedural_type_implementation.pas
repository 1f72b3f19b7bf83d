unit ProceduralTypeImplementation;

interface

implementation

type
TFunc =
function(A: Integer): Integer;
TNext = Integer;

function Twice(A: Integer): Integer;
begin
Result := A * 2;
end;

end.

unit TypeAfterEquals;

interface

type
IFoo =
interface
procedure X;
end;
TRec =
record
A: Integer;
end;
TFunc =
function(A: Integer): Integer;
TBar = Integer;

implementation

end.

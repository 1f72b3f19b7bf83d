unit LinebreaksOffProceduralType;

interface

type
TFunc =
function(A: Integer): Integer;
TNext = Integer;

implementation

end.

unit LinebreaksOffContinuations;

interface

const
CText: string =
'alpha' +
'beta';
CPair: array[0..1] of Integer =
(1, 2);

type
TCallback =
procedure(A: Integer) of object;

procedure Run(const AFirst: string;
const ASecond: string);

implementation

procedure Run(const AFirst: string;
const ASecond: string);
begin
S := AFirst +
ASecond;
List
.Add(AFirst)
.Add(ASecond);
end;

end.

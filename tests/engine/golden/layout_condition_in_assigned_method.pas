unit ConditionInAssignedMethod;

interface

implementation

procedure Run;
begin
Handler := procedure
var
I: Integer;
begin
if A and
B then
C;
X := Y +
Z;
end;
W := 1;
end;

end.

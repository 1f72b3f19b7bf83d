unit ExpressionIfBeforeIf;

interface

implementation

procedure Run;
begin
if P then
X := if A then 1 else 2; if B then Y := 1
else Z;
W := 1;
end;

end.

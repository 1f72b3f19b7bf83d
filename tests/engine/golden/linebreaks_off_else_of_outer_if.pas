unit ElseOfOuterIf;

interface

implementation

procedure Run;
begin
if A then
begin
X;
end
else if B then
if C then
begin
Y;
end
else
begin
Z;
end
else
begin
W;
end;
if D then
if E then
V
else
begin
U;
end
else
T;
end;

end.
